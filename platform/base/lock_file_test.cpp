#include "platform/base/lock_file.h"
#include "platform/base/test_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

TEST(NamedMutex, SecondHolderSeesTheFirst) {
    TestFolder dir;
    auto first = std::make_unique<NamedMutex>("track", dir.Path());
    ASSERT_TRUE(first->IsValid()) << first->Error();
    EXPECT_FALSE(first->AlreadyExisted());
    EXPECT_EQ(first->LockPath(), dir.Path() / "brambel-track.lock");
    {
        NamedMutex second("track", dir.Path());
        EXPECT_TRUE(second.AlreadyExisted());
        NamedMutex other("raumblick", dir.Path());
        EXPECT_FALSE(other.AlreadyExisted());
        first.reset();
        // The name lives on while any holder does, as a named mutex does.
        NamedMutex third("track", dir.Path());
        EXPECT_TRUE(third.AlreadyExisted());
    }
    NamedMutex again("track", dir.Path());
    EXPECT_FALSE(again.AlreadyExisted());
}

TEST(NamedMutex, AnotherProcessAndItsDeath) {
    TestFolder dir;
    int ready[2], finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NamedMutex held("track", dir.Path());
        const char answer = held.AlreadyExisted() ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        char c;
        (void)!::read(finish[0], &c, 1);
        ::_exit(0); // dies holding the lock
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'n');
    {
        NamedMutex mine("track", dir.Path());
        EXPECT_TRUE(mine.AlreadyExisted());
    }
    ASSERT_EQ(::write(finish[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    NamedMutex after("track", dir.Path());
    EXPECT_FALSE(after.AlreadyExisted());
    for (int fd : {ready[0], ready[1], finish[0], finish[1]})
        ::close(fd);
}

TEST(NamedMutex, OddNamesAndUnusableFolders) {
    TestFolder dir;
    NamedMutex odd("../Brambel track\\3D", dir.Path());
    EXPECT_EQ(odd.LockPath(), dir.Path() / "brambel-.._Brambel_track_3D.lock");
    EXPECT_TRUE(odd.IsValid());
    NamedMutex nowhere("track", dir.Path() / "missing");
    EXPECT_FALSE(nowhere.IsValid());
    EXPECT_FALSE(nowhere.AlreadyExisted()); // the program then runs as the first instance
    EXPECT_NE(nowhere.Error().find("missing"), std::string::npos);
}

} // namespace
} // namespace platform
