// Fuzz target: the preference file as the store finds it at start-up. It must never crash; a
// damaged file must be kept aside unchanged, and a file it accepts (perhaps dropping some bad
// values) must save and load again without complaint.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

const std::string& WorkDir() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cricket-prefs-fuzz-XXXXXX").string();
        std::string made = mkdtemp(tmpl.data());
        return made + "/";
    }();
    return dir;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& dir = WorkDir();
    std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(dir + "prefs.json", std::ios::binary | std::ios::trunc);
        out << input;
    }
    engine::Files files(dir);
    engine::Log log;
    log.SetEcho(false);
    {
        engine::PrefsStore store(files, log);
        store.GetInt("BallCount", 10);
        store.GetFloat("Music", 1.0f);
        store.GetString("isLBW");
        if (std::filesystem::exists(dir + "prefs.json.corrupt-1")) {
            // Set aside: the backup is the file as it was.
            if (ReadAll(dir + "prefs.json.corrupt-1") != input) std::abort();
        } else {
            // Accepted, perhaps less a few bad values: what it kept must survive a save and a
            // new start without complaint.
            store.SetInt("lastBallUse_lowBits", -5);
            store.Finish();
            engine::Log again;
            again.SetEcho(false);
            engine::PrefsStore reloaded(files, again);
            if (!again.entries().empty() || reloaded.GetInt("lastBallUse_lowBits") != -5) std::abort();
        }
    }
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove(entry.path(), ec);
    return 0;
}
