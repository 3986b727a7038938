#pragma once
#include <string>

// Helpers over the settings store; booleans are the integers 1 and 0.
class UtilsPrefs {
public:
    // True only when the key exists and holds exactly 1.
    static bool GetBool(const std::string& _ID);
    // The stored integer, or 0 when absent.
    static int GetInteger(const std::string& _ID);
    static void SetInteger(const std::string& _ID, int _Value);
};

class PrefsSp {
public:
    // Stores 1 or 0.
    static void SetBool(const std::string& id, bool b);
    // Whether the key exists; `b` becomes (stored value == 1), false when absent.
    static bool GetBool(const std::string& id, bool& b);
};
