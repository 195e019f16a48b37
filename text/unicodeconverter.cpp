#include "text/unicodeconverter.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <memory>
#include <optional>
#include <span>

#include "convert/converter.h"
#include "fonts/unicodelibraries.h"
#include "pdf/cidtextflow.h"
#include "pdf/numbertext.h"
#include "pdf/utf8.h"
#include "text/cp1252.h"
#include "text/cp1252breaks.h"
#include "text/census.h"
#include "text/cp1252lines.h"
#include "text/linecountbound.h"
#include "text/linewrap.h"
#include "text/rereadablefiles.h"

namespace brevund {

namespace {

std::string characterName(char32_t c)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string name = code;
    name += " '";
    appendUtf8(name, c);
    return name + "'";
}

// One line through the embedded fonts: its glyphs, cut into pieces that fit the page.
class GlyphLines {
public:
    // limit: the room of a line in thousandths of the size; cell: the width of a column on a monospace
    // grid, where every character takes one column or two, nothing for a proportional page.
    GlyphLines(CidTextFlow& flow, GlyphSource& glyphs, std::int64_t limit, std::optional<std::int32_t> cell,
               const std::string& path, WrapMode wrap)
        : flow_(flow), glyphs_(glyphs), limit_(limit), cell_(cell), path_(path), wrap_(wrap)
    {
    }

    void write(const std::string& line)
    {
        if (line.find('\f') != std::string::npos)
            flow_.newpage();
        flow_.beginline();
        text_.clear();
        refs_.clear();
        advances_.clear();
        for (std::size_t at = 0; at < line.size();) {
            const char32_t c = nextCodePoint(line, at);
            if (isControl(c))
                continue;  // form feeds and other controls are not drawn
            GlyphRef ref = glyph(c);
            if (cell_)
                ref.room = columns(c) * *cell_;
            text_.push_back(c);
            refs_.push_back(ref);
            advances_.push_back(ref.room);
        }
        const std::span<const GlyphRef> refs(refs_);
        std::size_t start = 0;
        const std::vector<std::size_t> cuts = wrap_ == WrapMode::Word ? wrapLine(text_, advances_, limit_)
                                                                               : cutsAtTheRoom();
        if (wrap_ == WrapMode::None && !cuts.empty()) {
            flow_.writepiece(refs.subspan(0, cuts.front()));
            truncated_ += 1;
            return;
        }
        for (std::size_t cut : cuts) {
            flow_.writepiece(refs.subspan(start, cut - start), true);
            start = cut;
        }
        flow_.writepiece(refs.subspan(start));
    }

    std::int64_t truncated() const { return truncated_; }

private:
    // Where the room runs out, whatever the line breaking: each piece as much as fits, one glyph at least.
    std::vector<std::size_t> cutsAtTheRoom() const
    {
        std::vector<std::size_t> cuts;
        std::int64_t width = 0;
        std::size_t start = 0;
        for (std::size_t at = 0; at < advances_.size(); ++at) {
            width += advances_[at];
            if (width > limit_ && at > start) {
                cuts.push_back(at);
                start = at;
                width = advances_[at];
            }
        }
        return cuts;
    }

    // A character's glyph does not change once it is drawn (code 0 is none yet): the first 65536
    // characters keep theirs here, without a call into the fonts for every character.
    GlyphRef glyph(char32_t c)
    {
        if (c >= known_.size())
            return fontsGlyph(c);
        GlyphRef& ref = known_[c];
        if (ref.code == 0)
            ref = fontsGlyph(c);
        return ref;
    }

    // The fonts were chosen for the characters of the first pass: another one is news.
    GlyphRef fontsGlyph(char32_t c)
    {
        try {
            return glyphs_.glyph(c);
        } catch (const std::out_of_range&) {
            throw InputChanged(path_);
        }
    }

    CidTextFlow& flow_;
    GlyphSource& glyphs_;
    std::int64_t limit_;
    std::optional<std::int32_t> cell_;
    const std::string& path_;
    WrapMode wrap_;
    std::int64_t truncated_ = 0;
    std::u32string text_;
    std::vector<GlyphRef> refs_;
    std::vector<std::int64_t> advances_;
    std::vector<GlyphRef> known_ = std::vector<GlyphRef>(0x10000);
};

// Every text a page's decorations may draw, but the page numbers' digits.
std::string decorText(const PageDecor& decor)
{
    std::string text = decor.fields.name + decor.fields.path + decor.fields.date + decor.fields.title;
    for (const auto& line : {decor.header, decor.footer})
        if (line)
            for (const std::string& part : line->parts)
                text += part;
    return text;
}

// The decorations in Windows-1252 for the standard fonts, or nothing when a character is not in it
// (or came only in PDF 1.3, which the one pass over the text may not have asked for).
std::optional<PageDecor> cp1252Decor(const PageDecor& decor)
{
    PageDecor converted = decor;
    std::vector<std::string*> texts = {&converted.fields.name, &converted.fields.path, &converted.fields.date,
                                       &converted.fields.title};
    for (auto* line : {&converted.header, &converted.footer})
        if (*line)
            for (std::string& part : (*line)->parts)
                texts.push_back(&part);
    for (std::string* text : texts) {
        bool added = false;
        if (!isCp1252Text(*text, added) || added)
            return std::nullopt;
        toCp1252(*text);
    }
    return converted;
}

// Where the header's version stands: after "%PDF-" at the start of the file, which is the
// conversion's own new file wherever it can be written over.
constexpr std::uint64_t versionOffset = 5;

}  // namespace

bool UnicodeConverter::ConvertToPDF(const std::string& filename, const std::string& outputfile,
                                    const std::string& TextAuthor, const std::string& TextCreator,
                                    const std::string& TextKeywords, const std::string& TextSubject,
                                    const std::string& TextTitle, const std::string& FontName, std::int16_t FontSize,
                                    std::int16_t Rotation, float pwidth, float pheight, const ReadingOptions& options)
{
    options_ = options;
    if (options_.encoding.empty())
        options_.encoding = localeEncoding();
    state_.utf8properties = true;
    // An input the request refuses is refused in its own words, before anything is read.
    if (!Converter(state_, platform_).CheckFiles(filename, outputfile, Converter::InputRefusals::SayWhatItIs))
        return false;

    RereadableFiles files(platform_.files, filename);
    // The classic writer gets Windows-1252 lines: one byte a character.
    const Platform platform{platform_.messages, files, platform_.clock, CodePage(CodePage::Kind::SingleByte)};
    // A font file, or a family that no standard font's name can stand for, is embedded whatever the text;
    // so is every text whose header or footer Windows-1252 cannot hold.
    const std::optional<PageDecor> standardDecor = cp1252Decor(options_.decor);
    const bool standardFonts = options_.fontFile.empty() && options_.standardFont && standardDecor;
    DefaultPage page;
    page.margins = options_.margins;
    page.lastbreak = cp1252LastBreak;
    page.decor = &options_.decor;
    if (options_.standardWidths)
        page.widths = *options_.standardWidths;
    page.wrap = options_.wrap;
    page.wrapmarker = options_.wrapMarker;
    page.columns = options_.columns;
    // Lines cut short by WrapMode::None, said once the document is complete.
    std::int64_t truncated = 0;
    const auto sayCut = [&](bool done) {
        if (done && truncated > 0)
            platform_.messages.notify(filename + ": " + std::to_string(truncated) + (truncated == 1 ? " line was" : " lines were")
                                      + " cut at the right margin (--wrap=none)");
        return done;
    };
    if (options_.lineNumbers) {
        // The gutter takes the widest number the text can reach, before the first page.
        try {
            page.numberdigits = numberText(static_cast<std::int64_t>(lineCountBound(files, filename))).size();
        } catch (const std::exception& error) {
            platform_.messages.notify(error);
            return false;
        }
        page.numberwidth = page.widths['0'];
    }
    DefaultPage standardPage = page;
    if (standardDecor)
        standardPage.decor = &*standardDecor;
    // The default page compresses at the fastest level: half the time of the classic --compress for a
    // tenth more bytes.
    const WriterSettings settings{.keepleadingspaces = true, .compress = options_.compress, .compressionlevel = 1,
                                  .page = &page};
    WriterSettings standardSettings = settings;
    standardSettings.page = &standardPage;
    if (!options_.standardWidths)
        standardSettings = WriterSettings{.keepleadingspaces = true, .compress = options_.compress};
    const auto convertThrough = [&](const Platform& through, const WriterSettings& writing,
                                    const Converter::Stages& stages) {
        return Converter(state_, through, writing)
            .ConvertToPDF(filename, outputfile, TextAuthor, TextCreator, TextKeywords, TextSubject, TextTitle,
                          FontName, FontSize, Rotation, pwidth, pheight, stages);
    };
    // A file that can be written over takes the text in one pass, in the hope that Windows-1252 holds
    // it all; where it does not, or the text is not valid, the conversion starts over below.
    if (standardFonts && platform_.files.canOverwriteOutput(outputfile)) {
        const DocState before = state_;
        bool startOver = false;
        state_.pdfversion = "1.2";
        const bool done = convertThrough(platform, standardSettings, [&](PdfWriter& writer) {
            Cp1252Lines lines(files, filename, options_.encoding, options_.tabSize, false, Cp1252Lines::Text::Unknown);
            writer.writeheader();
            writer.writeprolog();
            writer.writetext(lines);
            truncated = writer.truncatedlines();
            // A file that cannot be written over after all is written again the known way.
            startOver = lines.interrupted()
                        || (lines.addedInPdf13() && (writer.output() == nullptr || !writer.output()->canOverwrite()));
            if (startOver) {
                state_.stagefailed = true;  // the request removes what was written, and says nothing
                return;
            }
            writer.endpdf();
            if (lines.addedInPdf13() && !state_.stagefailed && !state_.writeerror) {
                state_.pdfversion = "1.3";
                writer.output()->overwrite(versionOffset, state_.pdfversion);
            }
        });
        if (!startOver)
            return sayCut(done);
        state_ = before;
    }

    Census census;
    std::optional<std::uint64_t> length;
    // Pages end only with the text the census saw: one that grew or shrank since is refused whole.
    const auto checkUnchanged = [&] {
        if (files.fileLength(filename) != length)
            throw InputChanged(filename);
    };
    try {
        census = takeCensus(files, filename, options_.encoding, !standardFonts);
        length = files.fileLength(filename);  // standard input's is its copy's, made by the census
    } catch (const DecodeError& error) {
        reportDecodeError(files, filename, error);
        return false;
    } catch (const std::exception& error) {
        platform_.messages.notify(error);
        return false;
    }

    if (census.windows1252 && standardFonts) {
        state_.pdfversion = census.pdf13 ? "1.3" : "1.2";
        return sayCut(convertThrough(platform, standardSettings, [&](PdfWriter& writer) {
            Cp1252Lines lines(files, filename, options_.encoding, options_.tabSize, census.composes,
                              Cp1252Lines::Text::Census);
            writer.writeheader();
            writer.writeprolog();
            writer.writetext(lines);
            truncated = writer.truncatedlines();
            checkUnchanged();
            writer.endpdf();
        }));
    }

    std::unique_ptr<Fonts> fonts;
    try {
        fonts = unicodeLibraries().openFonts(FontName, options_.fontFile);
        if (!chooseFonts(*fonts, files, {filename}, census, decorText(options_.decor)))
            return false;
    } catch (const std::exception& error) {
        platform_.messages.notify(error);
        return false;
    }
    state_.pdfversion = fonts->usesCff() ? "1.6" : "1.3";
    if (page.numberdigits > 0)
        page.numberwidth = fonts->glyph(U'0').advance;
    return sayCut(convertThrough(platform, settings, [&](PdfWriter& writer) {
        CidTextFlow flow(writer, state_, *fonts);
        flow.begin();
        GlyphLines glyphLines(flow, *fonts, writer.linelimit(), fonts->cellWidth(), filename, page.wrap);
        TextLines lines(files, filename, options_.encoding, options_.tabSize, census.composes);
        for (std::string line; lines.next(line);)
            glyphLines.write(line);
        truncated = glyphLines.truncated();
        checkUnchanged();
        flow.end();
        flow.finish(fonts->subsetFonts());
    }));
}

bool UnicodeConverter::ConvertToPDF(const std::vector<std::string>& filenames, const std::vector<DecorFields>& fields,
                                    const std::string& outputfile, const std::string& TextAuthor,
                                    const std::string& TextCreator, const std::string& TextKeywords,
                                    const std::string& TextSubject, const std::string& TextTitle,
                                    const std::string& FontName, std::int16_t FontSize, std::int16_t Rotation,
                                    float pwidth, float pheight, const ReadingOptions& options)
{
    options_ = options;
    if (options_.encoding.empty())
        options_.encoding = localeEncoding();
    state_.utf8properties = true;
    for (const std::string& filename : filenames)
        if (!Converter(state_, platform_).CheckFiles(filename, outputfile, Converter::InputRefusals::SayWhatItIs))
            return false;
    const auto failedIn = [&](const std::string& filename) {
        platform_.messages.notify(filename + ": the combined document '" + outputfile + "' was not written");
    };

    // Every input a named file: each pass opens it anew.
    FileSystem& files = platform_.files;
    const Platform platform{platform_.messages, files, platform_.clock, CodePage(CodePage::Kind::SingleByte)};
    std::vector<PageDecor> decors(filenames.size(), options_.decor);
    std::vector<std::optional<PageDecor>> standardDecors;
    std::string decorChars;
    for (std::size_t file = 0; file < filenames.size(); ++file) {
        decors[file].fields = fields[file];
        standardDecors.push_back(cp1252Decor(decors[file]));
        decorChars += decorText(decors[file]) + fields[file].name;
    }
    const bool decorsFit = std::all_of(standardDecors.begin(), standardDecors.end(),
                                       [](const std::optional<PageDecor>& decor) { return decor.has_value(); });
    const bool standardFonts = options_.fontFile.empty() && options_.standardFont && options_.standardWidths && decorsFit;

    std::vector<Census> censuses;
    std::vector<std::optional<std::uint64_t>> lengths;
    Census all;
    std::uint64_t lines = 0;
    for (const std::string& filename : filenames) {
        try {
            censuses.push_back(takeCensus(files, filename, options_.encoding, !standardFonts));
            lengths.push_back(files.fileLength(filename));
            if (options_.lineNumbers)
                lines = std::max(lines, lineCountBound(files, filename));
        } catch (const DecodeError& error) {
            reportDecodeError(files, filename, error);
            failedIn(filename);
            return false;
        } catch (const std::exception& error) {
            platform_.messages.notify(error);
            failedIn(filename);
            return false;
        }
        const Census& census = censuses.back();
        all.windows1252 = all.windows1252 && census.windows1252;
        all.pdf13 = all.pdf13 || census.pdf13;
        all.characters.insert(all.characters.end(), census.characters.begin(), census.characters.end());
    }
    std::sort(all.characters.begin(), all.characters.end());
    all.characters.erase(std::unique(all.characters.begin(), all.characters.end()), all.characters.end());
    // Pages end only with the text the census saw: a file that grew or shrank since is refused whole.
    const auto checkUnchanged = [&](std::size_t file) {
        if (files.fileLength(filenames[file]) != lengths[file])
            throw InputChanged(filenames[file]);
    };

    PageDecor decorNow;  // the open file's: the writer draws the decorations from here
    DefaultPage page;
    page.margins = options_.margins;
    page.lastbreak = cp1252LastBreak;
    page.decor = &decorNow;
    page.wrap = options_.wrap;
    page.wrapmarker = options_.wrapMarker;
    page.columns = options_.columns;
    if (options_.standardWidths)
        page.widths = *options_.standardWidths;
    if (options_.lineNumbers)
        page.numberdigits = numberText(static_cast<std::int64_t>(lines)).size();
    const WriterSettings settings{.keepleadingspaces = true, .compress = options_.compress, .compressionlevel = 1,
                                  .page = &page};
    std::int64_t truncated = 0;
    std::size_t file = 0;  // the file being written
    const auto convertThrough = [&](const Converter::Stages& stages) {
        const bool done = Converter(state_, platform, settings)
                              .ConvertToPDF(filenames.front(), outputfile, TextAuthor, TextCreator, TextKeywords,
                                            TextSubject, TextTitle, FontName, FontSize, Rotation, pwidth, pheight, stages);
        if (!done)
            failedIn(filenames[std::min(file, filenames.size() - 1)]);
        else if (truncated > 0)
            platform_.messages.notify(std::to_string(truncated) + (truncated == 1 ? " line was" : " lines were")
                                      + " cut at the right margin (--wrap=none)");
        return done;
    };
    const auto beginFile = [&](PdfWriter& writer, bool standard) {
        decorNow = standard ? *standardDecors[file] : decors[file];
        writer.restartlinenumbers();
        state_.outline.push_back(OutlineEntry{fields[file].name, state_.pagecount + (standard ? 1 : 0)});
    };

    // The layout, made before the first file, keeps room for the header every file has.
    decorNow = decors.front();
    if (all.windows1252 && standardFonts) {
        state_.pdfversion = all.pdf13 ? "1.3" : "1.2";
        if (options_.lineNumbers)
            page.numberwidth = page.widths['0'];
        return convertThrough([&](PdfWriter& writer) {
            writer.writeheader();
            writer.writeprolog();
            for (file = 0; file < filenames.size(); ++file) {
                beginFile(writer, true);
                Cp1252Lines text(files, filenames[file], options_.encoding, options_.tabSize, censuses[file].composes,
                                 Cp1252Lines::Text::Census);
                writer.writetext(text);  // from a new page to the end of the file's decorations
                if (state_.stagefailed)
                    return;
                checkUnchanged(file);
            }
            truncated = writer.truncatedlines();
            writer.endpdf();
        });
    }

    std::unique_ptr<Fonts> fonts;
    try {
        fonts = unicodeLibraries().openFonts(FontName, options_.fontFile);
        if (!chooseFonts(*fonts, files, filenames, all, decorChars))
            return false;
    } catch (const std::exception& error) {
        platform_.messages.notify(error);
        return false;
    }
    state_.pdfversion = fonts->usesCff() ? "1.6" : "1.3";
    if (options_.lineNumbers)
        page.numberwidth = fonts->glyph(U'0').advance;
    return convertThrough([&](PdfWriter& writer) {
        CidTextFlow flow(writer, state_, *fonts);
        flow.begin();
        for (file = 0; file < filenames.size(); ++file) {
            if (file > 0)
                flow.nextfile();
            beginFile(writer, false);
            GlyphLines glyphLines(flow, *fonts, writer.linelimit(), fonts->cellWidth(), filenames[file], page.wrap);
            TextLines text(files, filenames[file], options_.encoding, options_.tabSize, censuses[file].composes);
            for (std::string line; text.next(line);)
                glyphLines.write(line);
            truncated += glyphLines.truncated();
            checkUnchanged(file);
        }
        flow.end();
        flow.finish(fonts->subsetFonts());
    });
}

void UnicodeConverter::reportDecodeError(FileSystem& files, const std::string& filename, const DecodeError& error)
{
    const Occurrence at = positionOf(files, filename, options_.encoding, error.offset);
    platform_.messages.notify(filename + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": "
                              + error.what() + " (" + options_.encoding + ")");
}

bool UnicodeConverter::chooseFonts(Fonts& fonts, FileSystem& files, const std::vector<std::string>& filenames,
                                   const Census& census, const std::string& decor)
{
    // Every character that may be drawn: ASCII, which the first pass does not count, and the rest.
    std::vector<char32_t> wanted;
    for (char32_t c = U' '; c < 0x7F; ++c)
        wanted.push_back(c);
    wanted.insert(wanted.end(), census.characters.begin(), census.characters.end());
    for (std::size_t at = 0; at < decor.size();) {
        const char32_t c = nextCodePointChecked(decor, at);
        if (c >= 0x7F && !isControl(c))
            wanted.push_back(c);
    }
    std::vector<char32_t> missing = fonts.resolve(wanted);
    // Replaced characters need no list, nor the further pass over the text that finds where they stand.
    if (!missing.empty() && !options_.replaceMissing) {
        std::string report = "No installed font has these characters:";
        std::vector<char32_t> used;
        for (const std::string& filename : filenames) {
            for (const Occurrence& at : findOccurrences(files, filename, options_.encoding, missing)) {
                if (at.count == 0)
                    continue;  // ASCII that the text does not use
                used.push_back(at.character);
                report += "\r" + filename + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": "
                          + characterName(at.character) + ", " + std::to_string(at.count)
                          + (at.count == 1 ? " time" : " times");
            }
        }
        if (!used.empty()) {
            platform_.messages.notify(report);
            return false;
        }
    }
    // What stands in for a missing character, and for a page number's digit the fonts lack.
    const auto replacement = [&fonts]() -> char32_t {
        for (char32_t candidate : {U'\uFFFD', U'?'})
            if (fonts.resolve({candidate}).empty())
                return candidate;
        throw std::runtime_error("No installed font has U+FFFD or '?' to stand for missing characters.");
    };
    for (char32_t c : missing)
        fonts.substitute(c, replacement());
    for (char32_t c : fonts.resolve({U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9'}))
        fonts.substitute(c, replacement());
    return true;
}

}  // namespace brevund
