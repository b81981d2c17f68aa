// Replacing a file whole: readers and other writers never see half of one.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "engine/prefs/prefs_store.h"
#include "test_support.h"

using engine::Files;
using engine::SaveOutcome;
using testing_support::FileNames;

namespace {

// "<length>:" then that many copies of one letter: a torn or mixed file cannot pass for one.
std::string Payload(char fill, size_t length) {
    // For example, Payload('a', 3) gives "3:aaa".
    return std::to_string(length) + ":" + std::string(length, fill);
}

// The stated length catches a file cut short or run on, and the single letter catches a mix of two
// writers: "5:aaa" and "3:aab" both fail. The colon must sit at index 1 to 9, so at most nine
// digits reach stoul and the value cannot overflow. "0:" passes, since all_of over an empty body
// never calls its check.
bool IsWholePayload(const std::string& text) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 9) return false;
    // Checked before stoul, which throws on text that holds no number and accepts leading spaces
    // or a sign.
    if (!std::all_of(text.begin(), text.begin() + colon, [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    size_t length = std::stoul(text.substr(0, colon));
    std::string body = text.substr(colon + 1);
    return body.size() == length &&
           std::all_of(body.begin(), body.end(), [&](char c) { return c == body[0]; });
}

TEST(FilesTest, ReplacementIsWholeAndLeavesNothingBehind) {
    testing_support::TempDir dir;
    Files files(dir.path());
    const std::string path = dir.path() + "save.bin";
    std::string error;
    ASSERT_TRUE(files.WriteFileAtomically(path, "first", &error)) << error;
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end: one zero, six letters and 0xff make 8 bytes. Neither end may be lost on the way to disk
    // and back.
    ASSERT_TRUE(files.WriteFileAtomically(path, std::string("\0second\xff", 8), &error)) << error;
    EXPECT_EQ(files.Read(path), std::string("\0second\xff", 8));
    // A temporary left beside the file would show up here. The listing is taken before the next
    // write, whose new folder "a" would appear in it too.
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"save.bin"});
    // A missing folder on the way is created.
    ASSERT_TRUE(files.WriteFileAtomically(dir.path() + "a/b/c.bin", "deep", &error)) << error;
    EXPECT_EQ(files.Read(dir.path() + "a/b/c.bin"), "deep");
}

TEST(FilesTest, FailedReplacementKeepsTheOldFileAndSaysWhy) {
    testing_support::TempDir dir;
    Files files(dir.path());
    std::filesystem::create_directory(dir.path() + "taken");
    std::ofstream(dir.path() + "taken/inside") << "kept";
    std::ofstream(dir.path() + "plain") << "kept";
    struct Case {
        std::string path;
        std::string errorMentions;
    };
    // Rename cannot put a file over a non-empty directory, and a file cannot hold a folder.
    const Case cases[] = {{dir.path() + "taken", "rename"}, {dir.path() + "plain/child", "directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(files.WriteFileAtomically(c.path, "new", &error));
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
    }
    EXPECT_EQ(files.Read(dir.path() + "taken/inside"), "kept");
    EXPECT_EQ(files.Read(dir.path() + "plain"), "kept");
    // Neither failure may leave a temporary behind.
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"plain", "taken"}));
    // A directory takes a name without counting as an existing file, so the two questions get
    // different answers for "taken".
    EXPECT_TRUE(files.NameTaken(dir.path() + "taken"));
    EXPECT_FALSE(files.Exists(dir.path() + "taken"));
    EXPECT_FALSE(files.NameTaken(dir.path() + "nothing"));
}

TEST(FilesTest, BackgroundSavesLeaveTheNewestOfEachFileAndSayHowTheyWent) {
    testing_support::TempDir dir;
    Files files(dir.path());
    std::filesystem::create_directory(dir.path() + "taken");
    std::ofstream(dir.path() + "taken/inside") << "kept";
    const std::string a = dir.path() + "a.json", b = dir.path() + "b.json", taken = dir.path() + "taken";
    std::uint64_t lastA = 0;
    // Quick saves in a row, big enough that later ones arrive while an earlier one is written.
    for (int i = 1; i <= 40; ++i) lastA = files.SaveInBackground(a, Payload(static_cast<char>('a' + i % 26), 20000 * i));
    const std::uint64_t lastB = files.SaveInBackground(b, "b");
    // Queued along with the good saves, to show that one failing path spoils neither of the
    // others.
    const std::uint64_t failing = files.SaveInBackground(taken, "new");
    // The reads and outcomes below mean something only once the queue has drained.
    ASSERT_TRUE(files.WaitForSaves(Files::kSaveWaitSeconds));
    EXPECT_EQ(files.Read(a), Payload(static_cast<char>('a' + 40 % 26), 20000 * 40));
    EXPECT_EQ(files.Read(b), "b");
    const SaveOutcome outcomes[] = {files.LastSave(a), files.LastSave(b), files.LastSave(taken)};
    // The outcome kept for a path carries the number SaveInBackground returned for its newest
    // save, here the fortieth, so a caller can tell its own save from an earlier one.
    EXPECT_TRUE(outcomes[0].ok && outcomes[0].number == lastA) << outcomes[0].number << " " << outcomes[0].error;
    EXPECT_TRUE(outcomes[1].ok && outcomes[1].number == lastB) << outcomes[1].error;
    EXPECT_FALSE(outcomes[2].ok);
    EXPECT_EQ(outcomes[2].number, failing);
    EXPECT_NE(outcomes[2].error.find("rename"), std::string::npos) << outcomes[2].error;
    EXPECT_EQ(files.Read(dir.path() + "taken/inside"), "kept");
    // Number 0 marks a path that was not saved in the background.
    EXPECT_EQ(files.LastSave(dir.path() + "never.json").number, 0u);
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"a.json", "b.json", "taken"}));
    // Going away, as at the game's exit, waits for what is still being written.
    {
        // No WaitForSaves here: the closing brace destroys this object, and its destructor has to
        // finish the write before the read below.
        Files leaving(dir.path());
        leaving.SaveInBackground(b, Payload('z', 500000));
    }
    EXPECT_EQ(files.Read(b), Payload('z', 500000));
}

TEST(FilesTest, ProcessesSharingTheDirectoryNeverTearAFile) {
    testing_support::TempDir dir;
    const std::string path = dir.path() + "shared.json";
    // Written before any fork, so the file exists from the reader's first look and "no file"
    // always counts as a fault.
    Files(dir.path()).WriteFileAtomically(path, Payload('a', 10));
    constexpr int kWriters = 3;
    constexpr int kWrites = 300;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Files files(dir.path());
            int failures = 0;
            // Each writer keeps its own letter, 'b', 'c' or 'd', while the length jumps about:
            // 1000 for i = 0, 8919 for i = 1, 56433 for i = 7, then 4352 for i = 8. A short text
            // written in place over a long one would leave a tail that IsWholePayload rejects.
            for (int i = 0; i < kWrites; ++i)
                failures += !files.WriteFileAtomically(
                    path, Payload(static_cast<char>('b' + w), 1000 + (i * 7919) % 60000));
            // _exit leaves the child without running destructors or exit handlers, so its copies
            // of dir and of the test runner's state are not torn down a second time. The exit code
            // is how failures reach the parent.
            _exit(failures == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    Files reader(dir.path());
    int reads = 0;
    int running = kWriters;
    std::vector<int> statuses;
    // The writers run on until they finish whatever this sees, so the first fault is kept and
    // reported after they have all exited.
    std::string firstFault;
    while (running > 0) {
        std::optional<std::string> text = reader.Read(path);
        if (firstFault.empty() && (!text || !IsWholePayload(*text)))
            firstFault = "read " + std::to_string(reads) + " saw " +
                         (text ? std::to_string(text->size()) + " bytes of a torn file" : "no file");
        ++reads;
        int status = 0;
        // WNOHANG returns 0 while the children are still running, so the loop goes straight back
        // to reading instead of blocking. It collects at most one child per read.
        pid_t done = waitpid(-1, &status, WNOHANG);
        if (done > 0) {
            statuses.push_back(status);
            --running;
        }
    }
    EXPECT_EQ(firstFault, "");
    for (int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"shared.json"});
}

// Sets or clears an environment variable for one scope, then puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        // Copied before the change below, since setenv or unsetenv may invalidate what getenv
        // returned. An empty optional means the variable was unset, which differs from set to "".
        if (old) old_ = old;
        // Null unsets the variable, while "" sets it to an empty value; the cases below need both.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FilesTest, DefaultDataDirectoryFollowsTheXdgRulesAndNeverTheCurrentFolder) {
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    const std::string accountPath = std::string(account->pw_dir) + "/.local/share/cricket/";
    struct Case {
        const char* xdg;
        const char* home;
        std::string path;
        std::string noteMentions;  // "" when nothing went wrong
    };
    // An empty XDG_DATA_HOME counts as unset and passes without a note, while a relative one is
    // skipped with a note. HOME comes next, and the account's own home directory is the last
    // resort when HOME is unset, empty or relative.
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/cricket/", ""},
        {nullptr, "/home/p", "/home/p/.local/share/cricket/", ""},
        {"", "/home/p", "/home/p/.local/share/cricket/", ""},
        {"relative/data", "/home/p", "/home/p/.local/share/cricket/", "XDG_DATA_HOME (relative/data)"},
        {nullptr, nullptr, accountPath, "HOME is not set"},
        {nullptr, "", accountPath, "HOME is not set"},
        {nullptr, "somewhere", accountPath, "HOME (somewhere) is not an absolute path"},
        {"./x", nullptr, accountPath, "XDG_DATA_HOME (./x)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        std::string note;
        EXPECT_EQ(Files::DefaultDataPath(&note), c.path);
        // Tested apart because searching for "" succeeds in any text and would let an unexpected
        // note through.
        if (c.noteMentions.empty())
            EXPECT_EQ(note, "");
        else
            EXPECT_NE(note.find(c.noteMentions), std::string::npos) << note;
    }
}

TEST(FilesTest, WithNoDataDirectoryNothingLandsInTheCurrentFolder) {
    testing_support::TempDir dir;
    const std::string before = std::filesystem::current_path().string();
    // Working inside the temporary directory makes any stray write to a relative name show up in
    // the listing at the end.
    std::filesystem::current_path(dir.path());
    Files files("");
    EXPECT_FALSE(files.hasDataPath());
    std::string error;
    EXPECT_FALSE(files.WriteFileAtomically(files.dataPath() + "challenges.cricket", "x", &error));
    EXPECT_NE(error.find("no data directory"), std::string::npos) << error;
    // A file of the wanted name sits in the current folder, yet it must be neither found, read nor
    // renamed.
    std::ofstream(dir.path() + "prefs.json") << "someone else's";
    EXPECT_FALSE(files.Exists(files.dataPath() + "prefs.json"));
    EXPECT_FALSE(files.Read(files.dataPath() + "prefs.json").has_value());
    EXPECT_FALSE(files.Rename(files.dataPath() + "prefs.json", "moved"));
    // Put back before dir goes away, and so that later tests start from the usual folder.
    std::filesystem::current_path(before);
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
}

// The process id of a child that has already ended, and so of no running process.
pid_t EndedProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child stays a zombie and its id still counts as a process.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(FilesTest, StartUpRemovesTheTemporariesOfKilledSavesOnly) {
    testing_support::TempDir dir;
    const std::string dead = std::to_string(EndedProcess());
    pid_t liveChild = fork();
    if (liveChild == 0) {
        // Keeps the child alive, and its id in use, until the parent kills it.
        pause();
        _exit(0);
    }
    const std::string live = std::to_string(liveChild);
    const std::string self = std::to_string(getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    // Only a name, then ".tmp-", a process id, "-" and a number counts as a temporary. A missing
    // number, a letter in its place or nothing before ".tmp-" keeps the file, even with a dead
    // process's id.
    const std::vector<Case> cases{
        {"prefs.json", false},
        {"challenges.cricket", false},
        {"prefs.json.tmp-" + dead + "-3", true},
        {"challenges.cricket.tmp-" + dead + "-12", true},
        // Nothing of this process is being written yet: its own id was a dead process's.
        {"prefs.json.tmp-" + self + "-1", true},
        // Another game still running may be about to rename it.
        {"prefs.json.tmp-" + live + "-2", false},
        {"challenges.cricket.tmp-" + live + "-1", false},
        {"prefs.json.tmp-" + dead, false},
        {"prefs.json.tmp-" + dead + "-x", false},
        {".tmp-" + dead + "-1", false},
        {"notes.txt", false},
    };
    // Every file gets the same valid preferences, so what is removed can depend only on the name,
    // and prefs.json can still be loaded at the end.
    const std::string prefs = R"({"version": 1, "values": {"Quality": {"int": 2}}})";
    for (const Case& c : cases) testing_support::WriteAll(dir.path() + c.name, prefs);
    // A folder of that form is no file of ours.
    std::filesystem::create_directory(dir.path() + "saves.tmp-" + dead + "-1");

    // Constructing the app runs the clean-up, so the files must be in place and the live child
    // still running by now. It is killed only afterwards.
    engine::HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    kill(liveChild, SIGKILL);
    waitpid(liveChild, nullptr, 0);

    const std::vector<std::string> left = FileNames(dir.path());
    for (const Case& c : cases) {
        const bool there = std::find(left.begin(), left.end(), c.name) != left.end();
        EXPECT_EQ(there, !c.removed) << c.name;
        if (c.removed) {
            EXPECT_TRUE(app.engine().log().Contains("removed " + c.name)) << c.name;
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "saves.tmp-" + dead + "-1"));
    // The real prefs.json was not just kept but loaded by the same start-up.
    EXPECT_EQ(app.engine().prefs().GetInt("Quality"), 2);
}

}  // namespace
