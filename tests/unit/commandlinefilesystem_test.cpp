#include <gtest/gtest.h>

#include "cli/commandlinefilesystem.h"
#include "platform/fake/memoryfilesystem.h"

namespace brevund {

// "-" is a standard stream only in the role it was given; otherwise it is a file like any other.
TEST(CommandLineFileSystem, ADashIsAStreamOnlyInItsRole)
{
    MemoryFileSystem memory;
    memory.files["-"] = "a file named dash";
    CommandLineFileSystem plain(memory, false, false);
    EXPECT_EQ(plain.fileLength("-"), 17U);
    EXPECT_TRUE(plain.isRegularFile("-"));
    const auto output = plain.openOutput("-");
    output->append("new");
    output->commit();
    EXPECT_EQ(memory.files["-"], "new");

    // Writing standard output, "-" is no file: nothing to delete, remove or find before writing.
    CommandLineFileSystem writing(memory, false, true);
    EXPECT_EQ(writing.fileLength("-"), std::nullopt);
    EXPECT_FALSE(writing.isRegularFile("-"));
    writing.deleteFile("-");
    EXPECT_EQ(memory.files.count("-"), 1U);

    // Every other path is the file system's.
    memory.files["in.txt"] = "x";
    EXPECT_EQ(writing.fileLength("in.txt"), 1U);
    writing.deleteFile("in.txt");
    EXPECT_EQ(memory.files.count("in.txt"), 0U);
}

TEST(CommandLineFileSystem, CountsEveryByteRead)
{
    MemoryFileSystem memory;
    memory.files["in.txt"] = "one\r\ntwo\rthree";
    memory.readSize = 4;  // several reads
    std::atomic<std::uint64_t> count{0};
    CommandLineFileSystem files(memory, false, false, &count);
    const auto input = files.openForReading("in.txt");
    std::string read;
    char buffer[16];
    for (std::size_t got; (got = input->read(buffer, sizeof buffer)) > 0;)
        read.append(buffer, got);
    EXPECT_EQ(read, memory.files["in.txt"]);
    EXPECT_EQ(count.load(), read.size());
    // A part read again is no progress.
    ASSERT_TRUE(input->canReadAt());
    EXPECT_EQ(input->readAt(5, buffer, 3), 3U);
    EXPECT_EQ(std::string_view(buffer, 3), "two");
    EXPECT_EQ(count.load(), read.size());
}

}  // namespace brevund
