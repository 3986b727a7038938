/*
 * Reads and writes whole files for the configuration code and hides whether a shipped copy lies on
 * disk or behind a URL. Failures are reported as values, not by exceptions of its own.
 */
#include "game/config/ConfigFiles.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/net/HttpClient.h"
#include "game/config/ConfigPaths.h"

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string WriteFileAtomically(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    std::error_code ec;
    // The result is not checked here: without the folder, opening the temporary file fails and
    // that error is returned.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    {
        // The inner scope closes the stream before the rename, so the file is complete and no
        // longer held open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return "cannot write " + temp + " (check --data-dir)";
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) return "cannot replace " + path + ": " + ec.message();
    return "";
}

rf::Routine ReadShippedText(std::string path, size_t maxBytes, ShippedText& out) {
    // Clears what an earlier read may have left in the caller's object.
    out = ShippedText{};
    if (ConfigPaths::IsUrl(path)) {
        rf::HttpClient* client = rf::HttpClient::Current();
        if (!client) {
            out.error = "no HTTP client to read " + path;
            co_return;
        }
        rf::HttpRequestSpec spec;
        spec.url = path;
        spec.maxBodyBytes = maxBytes;
        std::shared_ptr<rf::HttpRequest> request = client->Send(std::move(spec));
        co_await rf::WaitForRequest(request);
        if (request->isNetworkError() || request->isHttpError()) {
            out.error = request->error();
            co_return;
        }
        out.text = request->body();
        co_return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        out.missing = true;
        out.error = "missing " + path;
        co_return;
    }
    // A file that exists but cannot be opened gives empty text, so callers test for empty text as
    // well as for an error.
    out.text = ReadWholeFile(path).value_or("");
}
