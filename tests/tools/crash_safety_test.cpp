// A process that saves a large document over and over is killed at random moments; after every
// kill the document must load whole, as one of the generations that process saved.
#include "plist/plist.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

constexpr int kKills = 200;
#ifdef OLV_SANITIZED
constexpr int kTracks = 300; // a sanitized debug build loads and saves many times slower
#else
constexpr int kTracks = 1500; // about 1 MB of text
#endif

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
        track.SetDate("Date Added", PlistDate{2009, 3, 5, 7, 8, 9});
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
        const char* argv[] = {OLV_SAVE_LOOP, file.c_str(), nullptr};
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
        pollfd ready{saves_, POLLIN, 0};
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

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewDocumentWhole)
{
    TempFolder folder;
    const std::string file = folder / "library.plist";
    plist expected(file);
    BuildDocument(expected.root());
    expected.Save();
    ASSERT_EQ(ReadFile(file), expected.ToText());

    // How long one save takes here, so that the kills fall anywhere within a save.
    std::chrono::steady_clock::duration save{};
    {
        SaveLoop loop(file);
        ASSERT_TRUE(loop.AwaitSave());
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(loop.AwaitSave());
        save = (std::chrono::steady_clock::now() - start) / 3;
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delay(0, 2 * save.count());

    int32_t lastGeneration = 0;
    int killedWhileWriting = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        {
            SaveLoop loop(file);
            ASSERT_TRUE(loop.AwaitSave()) << "kill " << kill;
            std::this_thread::sleep_for(std::chrono::steady_clock::duration(delay(random)));
            loop.Kill();
        }

        const std::string text = ReadFile(file);
        plist loaded(file);
        ASSERT_FALSE(loaded.error()) << "kill " << kill << ": " << loaded.errorMessage();
        const int32_t generation = loaded.root().GetInteger("Generation");
        ASSERT_GE(generation, lastGeneration) << "kill " << kill;
        lastGeneration = generation;
        expected.root().SetInteger("Generation", generation);
        expected.root().child("Tail")->SetInteger("Generation", generation);
        ASSERT_EQ(text, expected.ToText()) << "kill " << kill << " left a document that is not generation "
                                           << generation << " whole";

        // A killed save leaves its unfinished new file behind; it never takes the document's place.
        for (const std::string& name : ListFolder(folder.path())) {
            if (name != "library.plist") {
                ++killedWhileWriting;
                std::filesystem::remove(folder / name);
            }
        }
    }
    EXPECT_GT(lastGeneration, kKills);
    std::cout << kKills << " kills, " << killedWhileWriting << " while the new file was being written, "
              << lastGeneration << " generations saved; one save takes "
              << std::chrono::duration_cast<std::chrono::microseconds>(save).count() << " us\n";
}

} // namespace
} // namespace olv
