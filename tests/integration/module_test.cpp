// txt2pdf's Unicode and font module, found from the program's own place in an installed tree: text
// beyond Windows-1252 converts through it, and when it cannot be loaded only the conversions that
// need it fail, with the module's path and the loader's reason.
#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "readers.h"

namespace brevund::testing {

namespace {

namespace fs = std::filesystem;

// A shared object other than ours: the maths library this test runs with.
std::string someSharedObject()
{
    Dl_info info{};
    double (*const cosine)(double) = &::cos;
    if (dladdr(reinterpret_cast<void*>(cosine), &info) == 0 || info.dli_fname == nullptr)
        throw std::runtime_error("the maths library's file cannot be found");
    return info.dli_fname;
}

const std::string multiScript = "café – € “x”\nРусский текст, Ελληνικά\n中文测试\n";

// txt2pdf and its module copied as an install lays them out: bin/txt2pdf, the module at
// MODULE_FROM_BINDIR from bin/.
class InstalledTree : public ::testing::Test {
protected:
    InstalledTree()
    {
        fs::create_directories(fs::path(module).parent_path());
        fs::create_directories(fs::path(program).parent_path());
        fs::copy_file(TXT2PDF, program);
        fs::copy_file(UNICODE_MODULE, module);
    }

    // Converts bytes with the copied txt2pdf; the environment points at the build's module, which
    // must make no difference.
    ProcessResult convert(const std::string& bytes, std::vector<std::string> options = {})
    {
        writeFile(in, bytes);
        std::vector<std::string> argv = {program, in, "-o", out};
        argv.insert(argv.end(), options.begin(), options.end());
        const std::string buildFolder = fs::path(UNICODE_MODULE).parent_path().string();
        return runProcess(argv, {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C.UTF-8", "LD_LIBRARY_PATH=" + buildFolder});
    }

    TempDir temp;
    const std::string program = temp.path("tree/bin/txt2pdf");
    const std::string module =
        (fs::path(temp.path("tree/bin")) / MODULE_FROM_BINDIR / fs::path(UNICODE_MODULE).filename()).lexically_normal().string();
    const std::string in = temp.path("in.txt");
    const std::string out = temp.path("out.pdf");
};

}  // namespace

TEST_F(InstalledTree, MultiScriptTextConvertsThroughTheInstalledModule)
{
    const ProcessResult result = convert(multiScript);
    ASSERT_EQ(result.status, 0) << result.err;
    expectSoundPdf(out);
    const std::string text = pdftotext(out);
    for (const char* line : {"café – € “x”", "Русский текст, Ελληνικά", "中文测试"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(InstalledTree, WithoutAWorkingModuleOnlyTheConversionsThatNeedItFail)
{
    struct Case {
        const char* name;
        void (*spoil)(const std::string& module);
        const char* reason;  // the loader's words
        bool needsNonRoot;   // root reads a file whatever its mode
    };
    const Case cases[] = {
        {"missing", [](const std::string& path) { fs::remove(path); }, "No such file or directory", false},
        {"unreadable", [](const std::string& path) { fs::permissions(path, fs::perms::none); }, "Permission denied", true},
        {"a folder in its place, which nobody can read as a file",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         "Is a directory", false},
        {"not a shared object", [](const std::string& path) { writeFile(path, "not a module\n"); }, "file too short", false},
        {"a shared object without the entry point",
         [](const std::string& path) {
             fs::copy_file(someSharedObject(), path, fs::copy_options::overwrite_existing);
         },
         "brevund_unicode_libraries_v4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0)
            continue;
        fs::remove_all(module);
        fs::copy_file(UNICODE_MODULE, module);
        c.spoil(module);
        // Text beyond Windows-1252 needs the fonts, a decomposed é the normaliser.
        for (const std::string& text : {multiScript, std::string("e\xCC\x81t\xC3\xA9\n")}) {
            fs::remove(out);
            const ProcessResult failed = convert(text);
            EXPECT_EQ(failed.status, 1);
            EXPECT_NE(failed.err.find("The Unicode and font module " + module + " cannot be loaded: "), std::string::npos)
                << failed.err;
            EXPECT_NE(failed.err.find(c.reason), std::string::npos) << failed.err;
            EXPECT_FALSE(fs::exists(out));
        }
        // The classic reading and Windows-1252 text in the default reading (its punctuation, € and ™
        // included) need no module.
        for (const std::vector<std::string>& options : {std::vector<std::string>{"--classic"}, std::vector<std::string>{}}) {
            const ProcessResult converted = convert("plain text, café – “5 €” ™…\r\n", options);
            EXPECT_EQ(converted.status, 0) << converted.err;
            expectSoundPdf(out);
        }
    }
}

}  // namespace brevund::testing
