#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/BaseGameManager.h"

enum class TASK_TYPE : int32_t {
    TASK_NONE = 0,
    TASK_GRAVITY_HIGH = 1,
    TASK_GRAVITY_LOW = 2,
    TASK_LAVA = 3,
    TASK_PERFECTS = 4,
    TASK_PLATFORMS = 5,
    TASK_REVERSE_CONTROLS = 6,
    TASK_REVERSE_CAMERA = 7,
    TASK_LONG_LEVEL = 8,
    TASK_HARD_LEVELS = 9,
    TASK_HIGH_SCORE = 10,
    TASK_TINY_HOLES = 11,
};

// One authored level task.
struct TaskDescr {
    TASK_TYPE taskType = TASK_TYPE::TASK_NONE;
    int value = 0;  // score target; 0: none
    std::string description;
    bool isDone = false;
};

// The level tasks and the one being played; lives for the whole run. What the ball needs
// of it so far: the running task, its target and the report of a won task. Starting a
// task from the challenge panel comes with that panel.
class TaskManager : public BaseGameManager<TaskManager> {
public:
    std::vector<TaskDescr> taskList;  // authored; the index is the task id
    TASK_TYPE taskType = TASK_TYPE::TASK_NONE;
    int currentId = -1;

    // The running task, or nullptr when none (or its id is outside the list).
    const TaskDescr* CurrentTask() const;
    // A won task: when `score` reaches its target it is marked done and all are saved.
    void ChallengeDone(int score);
    // Writes "taskDone" + index = 1 or 0 for every task.
    void Save() const;
    // Reads every task's done flag.
    void Load();

protected:
    // Once per run: no task running, done flags read.
    void OnFirstEnable() override;
};
