// A process that saves a large document over and over is killed at random moments; after every
// kill the document must load whole, as one of the generations that process saved, and the next
// save must clear what the killed ones left. Once with the file as it is, once with a second hard
// link to it (saved in place through a journal).
#include "olvander/plist/plist.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>

extern char** environ;

namespace olv {
namespace {

using test::ListFolder;
using test::ReadFile;
using test::TempFolder;

#if defined(__SANITIZE_ADDRESS__)
#define OLV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OLV_SANITIZED 1
#endif
#endif

#ifdef OLV_SANITIZED
// A sanitized debug build loads and saves many times slower.
constexpr int kKills = 200;
constexpr int kTracks = 1500; // about 1 MB of text
#else
constexpr int kKills = 1000;
constexpr int kTracks = 12000; // about 8.5 MB of text
#endif
constexpr int kLinkedKills = kKills / 5;

// Root: "Generation" first, a dict of music tracks, and "Tail" last.
void BuildDocument(plistDict& root)
{
    root.SetInteger("Generation", 0);
    plistDict& tracks = *root.child("Tracks");
    for (int i = 0; i < kTracks; ++i) {
        plistDict& track = *tracks.child(std::to_string(1000 + i));
        track.SetInteger("Track ID", 1000 + i);
        track.SetString("Name", "Song " + std::to_string(i) + " <Live> & more");
        track.SetString("Artist", "Simon & Garfunkel");
        track.SetString("Album", "Bridge Over Troubled Water");
        track.SetString("Kind", "MPEG audio file");
        track.SetInteger("Size", 4000000 + i);
        track.SetInteger("Total Time", 200000 + i);
        track.SetInteger("Year", 1970);
        track.SetDate("Date Added", PlistDate { 2009, 3, 5, 7, 8, 9 });
        track.SetReal("Volume", 0.5);
        track.SetBoolean("Explicit", i % 2 == 0);
        track.SetData("Artwork", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
        track.SetString("Location", "file:///Music/Simon%20&%20Garfunkel/" + std::to_string(i) + ".mp3");
    }
    root.child("Tail")->SetInteger("Generation", 0);
}

class SaveLoop {
public:
    explicit SaveLoop(const std::string& file)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const char* argv[] = { OLV_SAVE_LOOP, file.c_str(), nullptr };
        if (posix_spawn(&pid_, OLV_SAVE_LOOP, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        saves_ = fds[0];
    }

    ~SaveLoop()
    {
        Kill();
        close(saves_);
    }

    // Waits until the process reports a finished save; false when it ended instead.
    bool AwaitSave()
    {
        pollfd ready { saves_, POLLIN, 0 };
        char byte = 0;
        return pid_ > 0 && poll(&ready, 1, 60000) == 1 && read(saves_, &byte, 1) == 1;
    }

    void Kill()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int saves_ = -1;
};

// The text of every generation, from the expected document's text with a marker for the number.
class Generations {
public:
    explicit Generations(plist& expected)
    {
        constexpr int32_t kMarker = 1987654321;
        expected.root().SetInteger("Generation", kMarker);
        expected.root().child("Tail")->SetInteger("Generation", kMarker);
        const std::string text = expected.ToText();
        const std::string marker = std::to_string(kMarker);
        const size_t first = text.find(marker);
        const size_t second = text.find(marker, first + 1);
        parts_ = { text.substr(0, first), text.substr(first + marker.size(), second - first - marker.size()),
            text.substr(second + marker.size()) };
    }
    std::string Text(int32_t generation) const
    {
        const std::string number = std::to_string(generation);
        return parts_[0] + number + parts_[1] + number + parts_[2];
    }
    // The number in the first "Generation" entry of `text`; -1 when there is none.
    static int32_t Of(const std::string& text)
    {
        const std::string key = "<key>Generation</key>\n\t<integer>";
        const size_t at = text.find(key);
        return at == std::string::npos || at > 4096 ? -1 : std::atoi(text.c_str() + at + key.size());
    }

private:
    std::vector<std::string> parts_;
};

struct KillRun {
    int lastGeneration = 0;
    int leftBehind = 0; // kills after which a file of the killed save was left beside the document
    std::chrono::steady_clock::duration save {};
};

// Kills `kills` save loops on `file`; after each, the document must read as a whole generation.
KillRun KillSaves(const std::string& file, plist& expected, int kills, bool compareBytes)
{
    KillRun run;
    // How long one save takes here, so that the kills fall anywhere within a save.
    {
        SaveLoop loop(file);
        EXPECT_TRUE(loop.AwaitSave());
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(loop.AwaitSave());
        run.save = (std::chrono::steady_clock::now() - start) / 3;
    }
    const unsigned seed = std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delay(0, 2 * run.save.count());
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const Generations generations(expected);

    for (int kill = 0; kill < kills; ++kill) {
        {
            SaveLoop loop(file);
            if (!loop.AwaitSave()) {
                ADD_FAILURE() << "kill " << kill << ": the save loop ended";
                return run;
            }
            std::this_thread::sleep_for(std::chrono::steady_clock::duration(delay(random)));
            loop.Kill();
        }
        // The bytes themselves; where a journal stands in for a torn hard-linked file, what a load reads.
        std::string text = ReadFile(file);
        if (!compareBytes) {
            plist loaded(file);
            text = loaded.ToText();
        }
        const int32_t generation = Generations::Of(text);
        EXPECT_GE(generation, run.lastGeneration) << "kill " << kill;
        run.lastGeneration = generation;
        if (text != generations.Text(generation)) {
            ADD_FAILURE() << "kill " << kill << " left a document that is not generation " << generation
                          << " whole";
            return run;
        }
        run.leftBehind += ListFolder(folder).size() > (compareBytes ? 1u : 2u);
    }
    return run;
}

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewDocumentWhole)
{
    TempFolder folder;
    const std::string file = folder / "library.plist";
    plist expected(file);
    BuildDocument(expected.root());
    expected.Save();
    ASSERT_EQ(ReadFile(file), expected.ToText());
#ifndef OLV_SANITIZED
    ASSERT_GE(ReadFile(file).size(), 8u << 20);
#endif

    const KillRun run = KillSaves(file, expected, kKills, true);
    EXPECT_GT(run.lastGeneration, kKills);
    // One more save clears what the last killed one left.
    plist last(file);
    last.Save();
    ASSERT_FALSE(last.error()) << last.errorMessage();
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "library.plist" });
    std::cout << kKills << " kills of saves of " << (ReadFile(file).size() >> 10) << " KiB, "
              << run.leftBehind << " left a file of the killed save behind until the next save, "
              << run.lastGeneration << " generations saved; one save takes "
              << std::chrono::duration_cast<std::chrono::milliseconds>(run.save).count() << " ms\n";
}

TEST(CrashSafety, AKilledSaveOfAHardLinkedFileIsFinishedByTheNextLoadAndSave)
{
    TempFolder folder;
    const std::string file = folder / "library.plist";
    const std::string link = folder / "link.plist";
    plist expected(file);
    BuildDocument(expected.root());
    expected.Save();
    ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);

    const KillRun run = KillSaves(file, expected, kLinkedKills, false);
    EXPECT_GT(run.lastGeneration, kLinkedKills);
    // Through the name the killed saves used: their journal and copies are named after it.
    plist last(file);
    const std::string whole = last.ToText();
    last.Save();
    ASSERT_FALSE(last.error()) << last.errorMessage();
    EXPECT_EQ(ListFolder(folder.path()), (std::vector<std::string> { "library.plist", "link.plist" }));
    EXPECT_EQ(ReadFile(file), whole);
    EXPECT_EQ(ReadFile(link), whole);
    std::cout << kLinkedKills << " kills of in-place saves, " << run.leftBehind
              << " left a journal or unfinished copy beside the file until the next save\n";
}

} // namespace
} // namespace olv
