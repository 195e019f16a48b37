// The Win32 platform layer under the real calls (run under wine on the build machine).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/skin.h"
#include "platform/systemclock.h"
#include "platform/win32/win32codepage.h"
#include "platform/win32/win32commandline.h"
#include "platform/win32/win32error.h"
#include "platform/win32/win32filesystem.h"
#include "platform/win32/win32messageboxes.h"
#include "platform/win32/win32skin.h"

namespace brevund {

namespace {

// A fresh folder under the temporary folder, removed with its files at the end.
class TempFolder {
public:
    // Names the folder from the temporary path, the process id and a counter that all instances
    // share, so each TempFolder in one run gets its own folder, such as brevund-412-0 and then
    // brevund-412-1.
    TempFolder()
    {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        // GetTempPathA gives its path with a closing backslash, so the name is joined on directly.
        dir_ = std::string(base) + "brevund-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(next_++);
        CreateDirectoryA(dir_.c_str(), nullptr);
    }
    // Empties the folder one level deep, then removes it. RemoveDirectoryA takes only empty
    // folders, so the subfolders the tests make stay empty for this to work.
    ~TempFolder()
    {
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA((dir_ + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                // The search also lists the folder itself and its parent, which must not be
                // removed.
                if (name == "." || name == "..")
                    continue;
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                    RemoveDirectoryA(path(name).c_str());
                else
                    DeleteFileA(path(name).c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        // Last, once its entries are gone, because a folder that still holds anything is not
        // removed.
        RemoveDirectoryA(dir_.c_str());
    }
    // Copies are refused because two copies would both try to remove the same folder when they are
    // destroyed.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path(const std::string& name) const { return dir_ + "\\" + name; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    // Inline and static, so one counter serves every TempFolder in the process.
    static inline int next_ = 0;
};

// Every byte of the file, read in pieces of the given size.
std::string readAll(FileSystem& files, const std::string& path, std::size_t piece = 4096)
{
    std::string bytes;
    std::vector<char> buffer(piece);
    const auto input = files.openForReading(path);
    // Reads until a read returns 0. A small piece size makes the last read a partial one.
    for (std::size_t got; (got = input->read(buffer.data(), buffer.size())) > 0;)
        bytes.append(buffer.data(), got);
    return bytes;
}

// Writes a file as a conversion does: a new file, put in place when complete.
void write(FileSystem& files, const std::string& path, std::string_view bytes)
{
    // Without commit, the new file is dropped when output is destroyed and any old file stays, as
    // the test below checks.
    const auto output = files.openOutput(path);
    output->append(bytes);
    output->commit();
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// Returns what() of a thrown runtime_error, or "no error" when the call returns. Any other
// exception passes through.
std::string messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

class Win32FileSystemTest : public ::testing::Test {
protected:
    TempFolder temp;
    Win32FileSystem files;
};

TEST_F(Win32FileSystemTest, WritesAndReadsBytesUnchanged)
{
    // No text mode: a CR stays one byte, a lone LF stays in its line, Ctrl+Z ends nothing.
    const std::string path = temp.path("lines.txt");
    // The 33 bytes are "one\r\n" (5), "two\r" (4), "three\n" (6), "still three" (11), "\x1A" (1),
    // "\r\n" (2) and "four" (4).
    write(files, path, "one\r\ntwo\rthree\nstill three\x1A\r\nfour");
    EXPECT_EQ(files.fileLength(path), 33U);
    EXPECT_EQ(readAll(files, path), "one\r\ntwo\rthree\nstill three\x1A\r\nfour");
    // Pieces of 5 bytes take seven reads, the last of them for 3 bytes, and must add up to the
    // same text.
    EXPECT_EQ(readAll(files, path, 5), readAll(files, path)) << "read in pieces until the end";
}

TEST_F(Win32FileSystemTest, ReadsAgainFromAPositionWithoutMovingTheReading)
{
    const std::string path = temp.path("again.txt");
    write(files, path, "0123456789");
    const auto input = files.openForReading(path);
    ASSERT_TRUE(input->canReadAt());
    char buffer[8] = {};
    // The read moves the position to 3. readAt must leave that position alone.
    ASSERT_EQ(input->read(buffer, 3), 3U);
    // Asks for 8 bytes at offset 6 of a 10-byte file, so only 4 come back.
    EXPECT_EQ(input->readAt(6, buffer, 8), 4U) << "up to the end of the file";
    EXPECT_EQ(std::string_view(buffer, 4), "6789");
    EXPECT_EQ(input->readAt(10, buffer, 8), 0U) << "nothing at the end";
    ASSERT_EQ(input->read(buffer, 3), 3U);
    EXPECT_EQ(std::string_view(buffer, 3), "345") << "the reading goes on where it was";
}

// The new file lies beside the old one until it is committed; destroyed before that, it goes and the
// old one stays as it was.
TEST_F(Win32FileSystemTest, ANewOutputTakesTheOldOnesPlaceOnlyWhenCommitted)
{
    const std::string path = temp.path("out.pdf");
    write(files, path, "old");
    {
        const auto output = files.openOutput(path);
        output->append(std::string(300'000, 'n'));  // beyond one gathered write
        // While the output is uncommitted, the new file lies beside the old one, so the folder
        // holds two names.
        EXPECT_EQ(namesIn(temp.dir()).size(), 2U);
        EXPECT_EQ(readAll(files, path), "old");
    }
    // The output was destroyed without a commit, so its file is gone and the old one is untouched.
    EXPECT_EQ(namesIn(temp.dir()), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(readAll(files, path), "old");
    {
        const auto output = files.openOutput(path);
        ASSERT_TRUE(output->canOverwrite());
        output->append("%PDF-1.2\r");
        output->append(std::string(300'000, 'x'));  // some of it still gathered
        // Offset 5 is just past "%PDF-", so the three bytes "1.2" become "1.3".
        output->overwrite(5, "1.3");
        output->append("end");  // appends go on at the end, not after the bytes written over
        output->commit();
    }
    EXPECT_EQ(namesIn(temp.dir()), std::vector<std::string>{"out.pdf"});
    // EXPECT_TRUE keeps a failure from printing both strings of some 300,000 bytes each.
    EXPECT_TRUE(readAll(files, path) == "%PDF-1.3\r" + std::string(300'000, 'x') + "end");
}

// Refused before anything is written, with the texts of a failed deletion: a read-only old file, and
// one that another program holds open without leave to delete it.
TEST_F(Win32FileSystemTest, AnOldOutputThatCannotBeReplacedIsRefusedUpFront)
{
    const std::string path = temp.path("old.pdf");
    write(files, path, "old");
    // The read-only attribute makes the deletion fail with access denied. It is cleared again
    // below, so the later steps and the folder's removal can delete the file.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string readOnly = messageOf([&] { files.openOutput(path); });
    EXPECT_EQ(readOnly, "Cannot delete the file '" + path + "': " + systemReason(ERROR_ACCESS_DENIED));
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    {
        // The handle shares reading only, not deletion, so openOutput cannot delete the file. Only
        // the message's start is checked, because its reason is the system's.
        const HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        const std::string inUse = messageOf([&] { files.openOutput(path); });
        // Closed before the checks, so the file is free again for the reads below.
        CloseHandle(holder);
        EXPECT_EQ(inUse.rfind("Cannot delete the file '" + path + "': ", 0), 0U) << inUse;
    }
    // Both refusals came before any new file was made: the folder holds only the old file, with
    // its old bytes.
    EXPECT_EQ(namesIn(temp.dir()), std::vector<std::string>{"old.pdf"});
    EXPECT_EQ(readAll(files, path), "old");
}

TEST_F(Win32FileSystemTest, ADeviceIsWrittenThroughAndNeverReplaced)
{
    // NUL is a device, so there is no position to write over and nothing beside it to rename.
    const auto output = files.openOutput("NUL");
    EXPECT_FALSE(output->canOverwrite());
    output->append("into the device");
    output->commit();  // a new file beside NUL could not have been moved over it
}

TEST_F(Win32FileSystemTest, KnowsTheLengthOfRegularFilesOnly)
{
    const std::string path = temp.path("five.txt");
    write(files, path, "12345");
    CreateDirectoryA(temp.path("folder").c_str(), nullptr);
    EXPECT_EQ(files.fileLength(path), 5U);
    // A missing path, a folder and an empty path all give no length.
    EXPECT_EQ(files.fileLength(temp.path("missing.txt")), std::nullopt);
    EXPECT_EQ(files.fileLength(temp.path("folder")), std::nullopt);
    EXPECT_EQ(files.fileLength(""), std::nullopt);
    EXPECT_TRUE(files.isRegularFile(path));
    EXPECT_FALSE(files.isRegularFile(temp.path("folder")));
    EXPECT_FALSE(files.isRegularFile(temp.path("missing.txt")));
}

TEST_F(Win32FileSystemTest, FailuresCarryThePathAndTheSystemsReason)
{
    const std::string missing = temp.path("missing.txt");
    const std::string deleting = messageOf([&] { files.deleteFile(missing); });
    EXPECT_EQ(deleting.rfind("Cannot delete the file '" + missing + "': ", 0), 0U) << deleting;
    // Something must follow the prefix: the system's reason is not empty.
    EXPECT_GT(deleting.size(), ("Cannot delete the file '" + missing + "': ").size());
    const std::string opening = messageOf([&] { files.openForReading(missing); });
    EXPECT_EQ(opening.rfind("Cannot open the file '" + missing + "': ", 0), 0U) << opening;

    CreateDirectoryA(temp.path("folder").c_str(), nullptr);
    // A folder as the output path, and then a path whose folder does not exist, both fail with the
    // write message.
    const std::string folder = messageOf([&] { files.openOutput(temp.path("folder")); });
    EXPECT_EQ(folder.rfind("Cannot write the file '" + temp.path("folder") + "': ", 0), 0U) << folder;
    const std::string noFolder = temp.path("no-folder\\out.pdf");
    const std::string writing = messageOf([&] { files.openOutput(noFolder); });
    EXPECT_EQ(writing.rfind("Cannot write the file '" + noFolder + "': ", 0), 0U) << writing;
}

TEST_F(Win32FileSystemTest, DeletesAFile)
{
    const std::string path = temp.path("old.pdf");
    write(files, path, "old");
    files.deleteFile(path);
    EXPECT_EQ(files.fileLength(path), std::nullopt);
}

TEST_F(Win32FileSystemTest, TellsOneFileFromAnotherByVolumeAndFileIndex)
{
    const std::string path = temp.path("input.txt");
    write(files, path, "text");
    write(files, temp.path("other.txt"), "text");
    CreateDirectoryA(temp.path("sub").c_str(), nullptr);
    // An upper-case copy of the path, to show that names are compared without letter case.
    std::string upper = path;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    EXPECT_TRUE(files.sameFile(path, path));
    // Goes down into the subfolder made above and back up, a different spelling of the same file.
    EXPECT_TRUE(files.sameFile(path, temp.path("sub\\..\\input.txt")));
    EXPECT_TRUE(files.sameFile(path, upper)) << "file names ignore letter case";
    // Two different files of the same length and contents: an inode test would call them one.
    EXPECT_FALSE(files.sameFile(path, temp.path("other.txt")));
    EXPECT_FALSE(files.sameFile(path, temp.path("missing.txt")));
    // A missing file is not the same as itself, because it has no identity to read.
    EXPECT_FALSE(files.sameFile(temp.path("missing.txt"), temp.path("missing.txt")));

    // An open handle, as standard input or output is one, against a path and against another handle.
    const HANDLE open = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE other = CreateFileA(temp.path("other.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
    // The static form compares an open handle with a path or with another handle.
    EXPECT_TRUE(Win32FileSystem::isSameFile(open, upper));
    EXPECT_FALSE(Win32FileSystem::isSameFile(open, temp.path("other.txt")));
    EXPECT_TRUE(Win32FileSystem::isSameFile(open, open));
    EXPECT_FALSE(Win32FileSystem::isSameFile(open, other));
    // An invalid handle matches nothing.
    EXPECT_FALSE(Win32FileSystem::isSameFile(INVALID_HANDLE_VALUE, path));
    CloseHandle(open);
    CloseHandle(other);
}

TEST(Win32CodePage, TheAnsiCodePageGivesTheCharacterKind)
{
    // 1252 and 1251 are single-byte code pages, 936 and 54936 are GBK kinds, and 65001 is UTF-8.
    const std::pair<unsigned, CodePage::Kind> cases[] = {
        {1252, CodePage::Kind::SingleByte}, {1251, CodePage::Kind::SingleByte}, {936, CodePage::Kind::Gbk},
        {54936, CodePage::Kind::Gbk},       {65001, CodePage::Kind::Utf8},
    };
    for (const auto& [number, kind] : cases)
        EXPECT_EQ(codePageKind(number), kind) << number;
    // The environment's code page follows the system's ANSI code page as GetACP reports it.
    EXPECT_EQ(CodePage::fromEnvironment().kind(), codePageKind(GetACP()));
}

TEST(Win32CodePage, ConvertsThroughTheSystemsTables)
{
    // The two conversions give back each other's bytes.
    EXPECT_EQ(convert("\xCB\xCE\xCC\xE5", "GB18030", "UTF-8"), "\xE5\xAE\x8B\xE4\xBD\x93");
    EXPECT_EQ(convert("\xE5\xAE\x8B\xE4\xBD\x93", "UTF-8", "GB18030"), "\xCB\xCE\xCC\xE5");
    // A character the target encoding cannot hold comes out as '?'.
    EXPECT_EQ(convert("caf\xC3\xA9 \xE5\xAE\x8B", "UTF-8", "CP1252"), "caf\xE9 ?");
    EXPECT_EQ(convert("", "UTF-8", "CP1252"), "");
}

TEST(Win32CommandLine, TheArgumentsFollowTheProgramsName)
{
    // The arguments keep their quotes and lose the spaces or tab before them. An unclosed quote
    // around the program name, or nothing after the name but spaces, leaves no arguments.
    const std::pair<const char*, const char*> cases[] = {
        {"brevund-txt2pdf.exe", ""},
        {"brevund-txt2pdf.exe C:\\Docs\\a.txt", "C:\\Docs\\a.txt"},
        {"\"C:\\Program Files\\Brevund\\brevund-txt2pdf.exe\"  \"C:\\Docs\\Read Me.TXT\"",
         "\"C:\\Docs\\Read Me.TXT\""},
        {"prog.exe\tC:\\My Docs\\notes.txt", "C:\\My Docs\\notes.txt"},
        {"\"C:\\no closing quote", ""},
        {"prog.exe   ", ""},
    };
    for (const auto& [commandLine, arguments] : cases)
        EXPECT_EQ(argumentsAfterProgramName(commandLine), arguments) << commandLine;
}

TEST(Win32MessageBoxes, EachBoxGetsItsButtonsIconAndDefault)
{
    // MB_OK and MB_DEFBUTTON1 are both 0, so the first box's style adds no other bits.
    EXPECT_EQ(Win32MessageBoxes::style(MessageButtons::Ok, MessageIcon::None, DefaultButton::First), UINT{MB_OK});
    EXPECT_EQ(Win32MessageBoxes::style(MessageButtons::YesNo, MessageIcon::Question, DefaultButton::Second),
              UINT{MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2});
}

TEST(Win32Skin, AMissingLibraryOrEntryDoesNotStopTheProgram)
{
    // A library that cannot be loaded, and one without the entry, both give -1 instead of stopping
    // the program.
    EXPECT_EQ(attachSkinLibrary("no-such-skin-library.dll"), -1);
    EXPECT_EQ(attachSkinLibrary("kernel32.dll"), -1) << "a library without SkinH_Attach";
    // The test program's folder holds no skin library: the window's call returns as well.
    EXPECT_EQ(SkinH_Attach(), -1);
    // SKIN_LIBRARY is a string literal joined to "Z:". Its slashes become backslashes for a
    // Windows path.
    std::string standIn = "Z:" SKIN_LIBRARY;
    for (char& c : standIn)
        if (c == '/')
            c = '\\';
    // A library that has the entry attaches and gives 0.
    EXPECT_EQ(attachSkinLibrary(standIn.c_str()), 0) << standIn;
}

TEST(Win32Clock, LocalTimeUnlessAFixedMomentIsAskedFor)
{
    // The variable is set for this one call and cleared straight after, so the second half reads
    // the real local time.
    _putenv_s("SOURCE_DATE_EPOCH", "1767225600");
    const LocalTime fixed = SystemClock().now();
    _putenv_s("SOURCE_DATE_EPOCH", "");
    EXPECT_EQ((std::vector<int>{fixed.year, fixed.month, fixed.day, fixed.hour, fixed.minute, fixed.second}),
              (std::vector<int>{2026, 1, 1, 0, 0, 0}));

    SYSTEMTIME system{};
    GetLocalTime(&system);
    const LocalTime now = SystemClock().now();
    // Counts seconds from the day of the month, so two readings a moment apart compare. For
    // example, 10:00:59 against 10:01:00 is 1.
    const auto seconds = [](int day, int hour, int minute, int second) {
        return ((day * 24 + hour) * 60 + minute) * 60 + second;
    };
    const int difference = seconds(now.day, now.hour, now.minute, now.second)
                           - seconds(system.wDay, system.wHour, system.wMinute, system.wSecond);
    EXPECT_EQ(now.year, system.wYear);
    // now() runs after GetLocalTime, so it may be up to two seconds later, but never earlier.
    EXPECT_LE(difference, 2);
    EXPECT_GE(difference, 0);
}

}  // namespace brevund
