// The POSIX file system: reading again from a position, gathered appends, and outputs that take an
// old file's place only when complete.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/posix/posixfilesystem.h"

namespace brevund {

TEST(PosixFileSystem, ReadsARegularFileAgainFromAPosition)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("brevund-readat-" + std::to_string(::getpid()))).string();
    std::ofstream(path, std::ios::binary) << "0123456789";
    PosixFileSystem files;
    const auto input = files.openForReading(path);
    ASSERT_TRUE(input->canReadAt());
    char buffer[8] = {};
    ASSERT_EQ(input->read(buffer, 3), 3U);
    EXPECT_EQ(input->readAt(6, buffer, 8), 4U) << "up to the end of the file";
    EXPECT_EQ(std::string_view(buffer, 4), "6789");
    EXPECT_EQ(input->readAt(10, buffer, 8), 0U) << "nothing at the end";
    ASSERT_EQ(input->read(buffer, 3), 3U);
    EXPECT_EQ(std::string_view(buffer, 3), "345") << "the reading goes on where it was";
    std::filesystem::remove(path);
}

TEST(PosixFileSystem, APipeOrAStreamHandedOverIsReadOnlyForward)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "abc", 3), 3);
    ::close(ends[1]);
    PosixFileSystem files;
    const auto pipe = files.openForReading("/dev/fd/" + std::to_string(ends[0]));
    EXPECT_FALSE(pipe->canReadAt());
    char buffer[4];
    EXPECT_THROW(pipe->readAt(0, buffer, 3), std::logic_error);
    EXPECT_EQ(pipe->read(buffer, 4), 3U);
    ::close(ends[0]);

    // Standard input may have been read before: even a regular file there is read only forward.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(PosixFileSystem::readingDescriptor(::fileno(file), "-")->canReadAt());
    std::fclose(file);
}

}  // namespace brevund

namespace brevund {

TEST(PosixFileSystem, AppendsAreGatheredAndReachTheFileWhole)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("brevund-append-" + std::to_string(::getpid()))).string();
    std::filesystem::remove(path);
    PosixFileSystem files;
    std::string expected;
    {
        const auto output = files.openOutput(path);
        // One buffer filled again and again, as the writer's is: what comes back is memory the file
        // no longer needs.
        OutputBuffer handed;
        for (int chunk = 0; chunk < 40; ++chunk) {  // more than one gathered write
            const std::string bytes(32001, static_cast<char>('a' + chunk % 26));
            expected += bytes;
            // Buffers handed over and views copied, in turn: the file keeps their order.
            if (chunk % 2 == 0) {
                handed.append(bytes);
                output->appendTaking(handed);
                EXPECT_TRUE(handed.empty());
            } else {
                output->append(bytes);
            }
        }
        for (int chunk = 0; chunk < 150; ++chunk) {  // more small parts than one gathered write takes
            const std::string bytes = std::to_string(chunk) + ",";
            expected += bytes;
            handed.append(bytes);
            output->appendTaking(handed);
        }
        output->append("tail");
        expected += "tail";
        output->commit();
    }
    {
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == expected);
    }
    std::filesystem::remove(path);

    // A device is written through.
    const auto full = files.openOutput("/dev/full");
    std::size_t failures = 0;
    for (int chunk = 0; chunk < 20; ++chunk) {
        try {
            full->append(std::string(32001, 'x'));
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "No space left on device");
            ++failures;
        }
    }
    EXPECT_GE(failures, 1U);
    EXPECT_LT(failures, 20U) << "appends are gathered into fewer writes";
    // What was gathered after the last failure is written at the close, and fails there.
    EXPECT_THROW(full->close(), std::runtime_error);
}

}  // namespace brevund

namespace brevund {

TEST(PosixFileSystem, AFileOpenedForAppendingIsWrittenOverInPlace)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("brevund-overwrite-" + std::to_string(::getpid()))).string();
    std::filesystem::remove(path);
    PosixFileSystem files;
    EXPECT_TRUE(files.canOverwriteOutput(path)) << "a missing file is made new";
    {
        const auto output = files.openOutput(path);
        ASSERT_TRUE(output->canOverwrite());
        output->append("%PDF-1.2\n");
        output->append(std::string(300'000, 'x'));  // more than one gathered write, some still gathered
        output->overwrite(5, "1.3");
        output->append("end");  // appends go on at the end, not after the bytes written over
        EXPECT_THROW(output->overwrite(300'010, "abcd"), std::runtime_error) << "past the end";
        output->commit();
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == "%PDF-1.3\n" + std::string(300'000, 'x') + "end");
    EXPECT_TRUE(files.canOverwriteOutput(path)) << "an old file is replaced by a new one";
    std::filesystem::remove(path);

    // A folder, a device and standard output handed over are no files to write over.
    EXPECT_FALSE(files.canOverwriteOutput(std::filesystem::temp_directory_path().string()));
    EXPECT_FALSE(files.canOverwriteOutput("/dev/null"));
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        const auto pipe = PosixFileSystem::appendingDescriptor(ends[1]);
        EXPECT_FALSE(pipe->canOverwrite());
        EXPECT_THROW(pipe->overwrite(0, "x"), std::logic_error);
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace brevund

namespace brevund {

// The new file lies beside the old one, hidden, until it is committed; destroyed before that, it goes
// and the old one stays. Through a link to a file, the link is replaced, as deleting it would have.
TEST(PosixFileSystem, ANewOutputTakesTheOldOnesPlaceOnlyWhenCommitted)
{
    const auto folder = std::filesystem::temp_directory_path() / ("brevund-output-" + std::to_string(::getpid()));
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "out.pdf").string();
    const auto contents = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    PosixFileSystem files;
    std::ofstream(path, std::ios::binary) << "old";
    {
        const auto output = files.openOutput(path);
        output->append(std::string(300'000, 'n'));  // beyond one gathered write
        const auto present = names();
        ASSERT_EQ(present.size(), 2U);
        EXPECT_EQ(present[0].rfind(".out.pdf.", 0), 0U) << present[0];
        EXPECT_EQ(contents(path), "old");
    }
    EXPECT_EQ(names(), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(contents(path), "old");

    {
        const auto output = files.openOutput(path);
        output->append("new");
        output->commit();
    }
    EXPECT_EQ(names(), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(contents(path), "new");

    std::filesystem::create_symlink("out.pdf", folder / "link.pdf");
    files.openOutput((folder / "link.pdf").string())->commit();
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / "link.pdf")));
    EXPECT_EQ(contents(path), "new");
    std::filesystem::remove_all(folder);
}

}  // namespace brevund
