#include "track/library/library_file.h"

#include "platform/base/atomic_file.h"
#include "platform/base/c_number.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/shape_reader.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Library files are a few hundred kilobytes; anything far larger is not a library.
constexpr std::uintmax_t kMaxLibraryBytes = std::uintmax_t{256} << 20;

constexpr std::string_view kAutoVerbindSection = "AutoVerbind";
const std::string kAllEnabled(100, '1');

constexpr std::string_view kKonvertFehler = "FEHLER ! KonvertDaten fehlerhaft !";
constexpr std::string_view kVerbindFehler = "FEHLER ! GleisVerbindDaten fehlerhaft !";
constexpr std::string_view kKeyFehler = "FEHLER ! Artikelnummer ung\xFCltig !";
constexpr std::string_view kRecordFehler = "FEHLER ! Gleisbeschreibung fehlerhaft : ";

bool IsEmptyLine(const std::string& line) {
    return line == "\n";
}

std::string WithoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    return std::string(line);
}

// Replaces the argument at `at` (up to its ',') by its value times the ratio, "%.2f,".
// An argument that no ',' ends is left as it stands, so the part's end ('#', line end) stays.
std::size_t AppendScaledArgument(std::string& out, const std::string& text, std::size_t at, float ratio,
                                 const std::array<float, 26>& params) {
    const std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) {
        out.append(text, at);
        return text.size();
    }
    ShapeCursor cursor{std::string_view(text).substr(at, comma - at)};
    const float value = ReadNumberArg(cursor, params);
    out += platform::FormatC("%.2f,", value * ratio);
    return comma + 1;
}

// The secondary-file rewrites of older descriptions, the first that applies.
void UpgradeSecondaryRecord(std::string& text, std::string& description) {
    if (const std::size_t p = description.find("AZNK"); p != std::string::npos && p >= 1) {
        const std::size_t k = p + 3;
        const std::size_t d = description.rfind('D');
        std::string upgraded = description.substr(0, k) + "B";
        if (d != std::string::npos && d > k)
            upgraded += description.substr(k, d - k) + "B" + description.substr(d);
        else
            upgraded += description.substr(k); // no 'D' behind the K: nothing to mark there
        description = std::move(upgraded);
        return;
    }
    if (const std::size_t p = description.find("NATp+,0,S"); p != std::string::npos && p >= 1) {
        description[p + 4] = '-';
        return;
    }
    if (const std::size_t p = text.find("\xB0"
                                        "B");
        p != std::string::npos && p >= 1) {
        description = text.substr(p + 1) + description;
        text = text.substr(0, p + 1) + "\n";
    }
}

// A text without its line ends: the one that closes it is dropped, inner ones go too.
std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\n')
            out += c;
    return out;
}

std::string WithLineEnd(std::string text) {
    if (text.empty() || text.back() != '\n')
        text += '\n';
    return text;
}

// The last occurrence of `what` before `limit`, at position 1 or later; npos when none.
std::size_t LastBefore(std::string_view text, std::string_view what, std::size_t limit) {
    std::size_t found = std::string_view::npos;
    for (std::size_t p = text.find(what, 1); p != std::string_view::npos && p < limit;
         p = text.find(what, p + 1))
        found = p;
    return found;
}

std::size_t FirstAt1OrLater(std::string_view text, std::string_view what) {
    const std::size_t p = text.find(what);
    return p == 0 ? text.find(what, 1) : p;
}

// The text and description lines of a record as the file holds them. Reading a secondary file
// rewrites older records (UpgradeSecondaryRecord), so a definition is written in the form that
// the next read turns into it again: as it stands when the rewrites leave that alone, else in
// the older form a rewrite came from (a 'B' taken out again, a '-' back to '+', the part of the
// description that came from the text line put back there). A definition no file can give (a
// line end inside a text or description that no rewrite explains) loses its inner line ends.
std::pair<std::string, std::string> RecordLines(const std::string& text, const std::string& description) {
    const std::string wantText = WithLineEnd(text);
    const std::string wantDescription = WithLineEnd(description);
    auto readsBack = [&](const std::string& textLine, const std::string& descriptionLine) {
        if (textLine.find('\n') != std::string::npos || descriptionLine.find('\n') != std::string::npos)
            return false;
        std::string t = textLine + "\n";
        std::string d = descriptionLine + "\n";
        UpgradeSecondaryRecord(t, d);
        return t == wantText && d == wantDescription;
    };
    const std::string t = WithoutLineEnd(wantText);
    const std::string d = WithoutLineEnd(wantDescription);
    if (readsBack(t, d))
        return {t, d};
    // A 'B' before the K of the first "AZNK", and one before the last 'D'.
    if (const std::size_t q = LastBefore(d, "AZNBK", FirstAt1OrLater(d, "AZNK")); q != std::string::npos) {
        std::string older = d;
        older.erase(q + 3, 1);
        if (readsBack(t, older))
            return {t, older};
        const std::size_t lastD = older.rfind('D');
        if (lastD != std::string::npos && lastD > q + 3 && older[lastD - 1] == 'B') {
            older.erase(lastD - 1, 1);
            if (readsBack(t, older))
                return {t, older};
        }
    }
    // The '+' of the first "NATp+,0,S" turned into '-'.
    if (const std::size_t q = LastBefore(d, "NATp-,0,S", FirstAt1OrLater(d, "NATp+,0,S"));
        q != std::string::npos) {
        std::string older = d;
        older[q + 4] = '+';
        if (readsBack(t, older))
            return {t, older};
    }
    // The text behind a degree sign and 'B', with its line end, moved in front of the description.
    if (const std::size_t inner = wantDescription.find('\n');
        inner != std::string::npos && inner + 1 < wantDescription.size()) {
        const std::string older = t + wantDescription.substr(0, inner);
        const std::string rest = WithoutLineEnd(std::string_view(wantDescription).substr(inner + 1));
        if (readsBack(older, rest))
            return {older, rest};
    }
    return {OneLine(text), OneLine(description)};
}

struct NameFields {
    std::string designation;
    std::string secondName;
    std::string modelFile;
    std::string kind;
};

// Designation, second name and model file each end with a comma; the kind letter follows the
// third. Fields that are missing stay empty.
NameFields SplitNameLine(const std::string& line) {
    NameFields fields;
    const std::string text = WithoutLineEnd(line);
    std::string* targets[3] = {&fields.designation, &fields.secondName, &fields.modelFile};
    std::size_t start = 0;
    for (std::string* target : targets) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            *target = text.substr(start);
            return fields;
        }
        *target = text.substr(start, comma - start);
        start = comma + 1;
    }
    if (start < text.size())
        fields.kind = text.substr(start, 1);
    return fields;
}

} // namespace

// ---- CLibFile ----

CLibFile::CLibFile(const std::filesystem::path& path) {
    std::optional<std::string> data = platform::ReadFile(path, nullptr, kMaxLibraryBytes);
    if (data) {
        m_data = std::move(*data);
        m_bOpen = true;
    }
}

CLibFile CLibFile::FromBytes(std::string bytes) {
    CLibFile file;
    file.m_data = std::move(bytes);
    file.m_bOpen = true;
    return file;
}

bool CLibFile::ReadLine(std::string& out) {
    out.clear();
    if (m_nPos >= m_data.size())
        return false;
    const std::size_t lf = m_data.find('\n', m_nPos);
    if (lf == std::string::npos) {
        out.assign(m_data, m_nPos);
        m_nPos = m_data.size();
        return true;
    }
    std::size_t end = lf;
    if (end > m_nPos && m_data[end - 1] == '\r')
        --end; // CR LF reads as a text-mode line end
    out.assign(m_data, m_nPos, end - m_nPos);
    out += '\n';
    m_nPos = lf + 1;
    return true;
}

bool CLibFile::ReadContinued(std::string& out) {
    out.clear();
    std::string line;
    while (ReadLine(line)) {
        if (line.starts_with("//"))
            continue;
        const std::size_t underscore = line.rfind('_');
        if (underscore != std::string::npos && line.find('#', underscore) == std::string::npos) {
            out.append(line, 0, underscore);
            continue;
        }
        out += line;
        break;
    }
    return true;
}

// ---- writing ----

void CLibFileWriter::Put(char c) {
    if (c == '\n')
        m_bytes += '\r';
    m_bytes += c;
}

void CLibFileWriter::Write(std::string_view text) {
    for (char c : text)
        Put(c);
}

std::string CLibFileWriter::Commit(const std::filesystem::path& path) const {
    return platform::WriteFileAtomic(path, m_bytes);
}

void WriteWrappedText(CLibFileWriter& file, std::string_view text) {
    const std::size_t length = text.size();
    // The text's own line end closes its last physical line.
    const std::size_t contentEnd = length > 0 && text[length - 1] == '\n' ? length - 1 : length;
    // The continuation reader would take a last line whose last '_' has no '#' after it for a
    // continued one and swallow the line after it; such a line gets one more break, which
    // leaves an empty last line.
    auto closeLastLine = [&](std::size_t lineStart) {
        const std::string_view last = text.substr(lineStart, contentEnd - lineStart);
        const std::size_t underscore = last.rfind('_');
        if (underscore != std::string_view::npos && last.find('#', underscore) == std::string_view::npos)
            file.Write("_\n");
    };
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (i == contentEnd)
            closeLastLine(lineStart);
        if (i == lineStart && i + 1 < contentEnd && text[i] == '/' && text[i + 1] == '/') {
            // a physical line beginning with "//" would be skipped as a comment: one '/' alone
            file.Put('/');
            file.Write("_\n");
            lineStart = i + 1;
            continue;
        }
        file.Put(text[i]);
        if (i % 80 == 79 && length - i > 20) {
            file.Write("_\n");
            lineStart = i + 1;
        }
    }
    if (contentEnd == length)
        closeLastLine(lineStart);
}

void WriteLibraryRecord(CLibFileWriter& file, const CGleisDef& def) {
    file.Write("\n");
    file.Write(platform::FormatC("%u\n", static_cast<unsigned>(def.m_nKey)));
    file.Write(def.m_strDesignation + "," + def.m_strSecondName + "," + def.m_strModelFile + "," +
               def.m_strKind + "\n");
    file.Write(platform::FormatC("%.1f,%.1f,%.f,%i,%i\n", def.m_fFirstNumber, def.m_fLength,
                                 def.m_fThirdNumber, def.GetCategoryCode(), def.m_nSystemCode));
    // The text line is read whole, without continuation lines, so it is written whole: a wrapped
    // text of more than 100 characters would be read back as text and description. Text and
    // description are one line each in the file (see RecordLines).
    const auto [textLine, descriptionLine] = RecordLines(def.m_strText, def.m_strDescription);
    file.Write(textLine);
    file.Write("\n");
    WriteWrappedText(file, descriptionLine);
    file.Write("\n");
    file.Write(platform::FormatC("%i\n", def.m_nEndCount));
}

bool DeleteIfEmpty(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (f == nullptr)
        return false;
    const bool empty = std::ftell(f) == 0 && std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == 0;
    std::fclose(f);
    if (empty) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return true;
}

void ScaleDescription(std::string& description, float& firstNumber, float& thirdNumber) {
    const CTrackAppBase& app = TheTrackApp();
    const float ratio = app.GetScaleRatio();
    firstNumber /= ratio;
    thirdNumber *= ratio;
    std::string out;
    out.reserve(description.size() + description.size() / 4);
    std::size_t i = 0;
    while (i < description.size()) {
        const char c = description[i];
        if (c == 'C' || c == 'D' || c == 'K' || c == 'T') {
            const std::size_t comma = description.find(',', i + 1);
            if (comma == std::string::npos) {
                out.append(description, i);
                break;
            }
            out.append(description, i, comma + 1 - i);
            i = AppendScaledArgument(out, description, comma + 1, ratio, app.m_fLibParam);
        } else if (c == 'L') {
            out += 'L';
            i = AppendScaledArgument(out, description, i + 1, ratio, app.m_fLibParam);
        } else {
            out += c;
            ++i;
        }
    }
    description = std::move(out);
}

// ---- CGleisList reading ----

bool CGleisList::ReadLibraryFile(const std::filesystem::path& path, int insertAt, bool generalMode,
                                 LibraryFileKind kind) {
    CLibFile file(path);
    if (!file.IsOpen())
        return false;
    return ReadFrom(file, path.string(), insertAt, generalMode, kind == LibraryFileKind::Main);
}

bool CGleisList::ReadLibraryData(CLibFile& file, std::string_view path, int insertAt, bool generalMode,
                                 LibraryFileKind kind) {
    return ReadFrom(file, path, insertAt, generalMode, kind == LibraryFileKind::Main);
}

bool CGleisList::ReadSecondaryFile(const std::filesystem::path& path, int insertAt, bool generalMode) {
    CLibFile file(path);
    if (!file.IsOpen())
        return false;
    return ReadFrom(file, path.string(), insertAt, generalMode, false);
}

bool CGleisList::ReadFrom(CLibFile& file, std::string_view path, int insertAt, bool generalMode,
                          bool mainLibrary) {
    CTrackAppBase& app = TheTrackApp();
    const int firstAt = std::clamp(insertAt, 0, GetSize());
    const bool macroSymbols = path.find(".trs") != std::string_view::npos;

    // Definitions of this file, inserted together at firstAt once reading ends.
    std::vector<std::unique_ptr<CGleisDef>> read;
    int at999 = -1; // list position of the key-999 record of a main library
    // A message that ends the records, shown once the records read before it are in the list.
    std::string recordMessage;
    std::string line;

    auto readRecords = [&] {
        // Keys the list holds, for the duplicate rule of the main library.
        std::vector<bool> known;
        if (mainLibrary) {
            known.assign(65536, false);
            for (const auto& def : m_arrDefs)
                known[def->m_nKey] = true;
        }
        int categoryIndex = -1;
        while (true) {
            bool have = file.ReadLine(line);
            while (have && line.starts_with('/'))
                have = file.ReadLine(line);
            auto key = static_cast<uint16_t>(have ? platform::Atoi(line) : 0);
            if (key == 0) {
                recordMessage = kKeyFehler;
                return;
            }
            if (!generalMode && key >= 1 && key <= 900) {
                key = static_cast<uint16_t>(key + kFirstOwnNumber);
                m_bOwnRange = 1;
            }
            if (mainLibrary && key == kOwnDescriptionKey && at999 < 0)
                at999 = firstAt + static_cast<int>(read.size());

            if (!file.ReadLine(line))
                return;
            NameFields names = SplitNameLine(line);
            if (!file.ReadLine(line))
                return;
            float firstNumber = 0.0f, length = 0.0f, thirdNumber = 0.0f;
            int categoryCode = 0, systemCode = 0;
            if (platform::ScanC(line, "%f,%f,%f,%i,%i", &firstNumber, &length, &thirdNumber, &categoryCode,
                                &systemCode) < 3) {
                recordMessage = std::string(kRecordFehler) + names.designation;
                return;
            }
            std::string text;
            if (!file.ReadLine(text))
                return;
            std::string description;
            file.ReadContinued(description);
            if (!mainLibrary)
                UpgradeSecondaryRecord(text, description);
            if (generalMode) {
                ScaleDescription(description, firstNumber, thirdNumber);
                if (const int category = FindCategoryLine(names.designation); category >= 0)
                    categoryIndex = category;
            }
            if (!file.ReadLine(line))
                return; // the file ended inside the record: it is not added
            const int endCount = platform::Atoi(line);
            const int variantCount =
                endCount > 0 ? static_cast<int>(std::count(description.begin(), description.end(), '#')) - 1
                             : 0;
            const bool another = file.ReadLine(line) && IsEmptyLine(line);

            if (!(mainLibrary && known[key])) {
                auto def = std::make_unique<CGleisDef>(
                    key, std::move(names.designation), std::move(names.secondName), names.modelFile,
                    macroSymbols ? std::string("F") : std::move(names.kind), firstNumber, length, thirdNumber,
                    std::move(text), std::move(description), endCount, variantCount, categoryCode, systemCode,
                    categoryIndex);
                def->m_bHas3D = 1;
                if (generalMode && !names.modelFile.empty()) {
                    const auto model = platform::ResolveNoCase(app.GetAppDir(), "models\\" + names.modelFile);
                    def->m_bHas3D = model && platform::FileExists(*model) ? 1 : 0;
                }
                if (!mainLibrary)
                    def->m_bSecondary = 1;
                if (mainLibrary)
                    known[key] = true;
                read.push_back(std::move(def));
            }
            if (!another)
                return;
        }
    };

    // Title line; an empty file has nothing more.
    if (file.ReadLine(line)) {
        if (mainLibrary)
            app.ResetLibParams();
        bool ended = true;
        while (file.ReadLine(line)) {
            if (IsEmptyLine(line)) {
                ended = false;
                break;
            }
            if (line.size() < 4)
                continue;
            const char c = line[0];
            if (c >= 'a' && c <= 'z') {
                app.m_fLibParam[static_cast<std::size_t>(c - 'a')] =
                    static_cast<float>(platform::Atof(std::string_view(line).substr(2)));
            } else if (c >= 'A' && c <= 'Z') {
                const std::size_t end = line.find_first_of(" \t\r\n", 3);
                app.m_strLibParam[static_cast<std::size_t>(c - 'A')] = line.substr(3, end - 3);
            } else if (c == '>') {
                m_arrGtLines.push_back(WithoutLineEnd(std::string_view(line).substr(2)));
            } else if (c == '<') {
                m_arrLtLines.push_back(WithoutLineEnd(std::string_view(line).substr(2)));
            }
        }
        if (!ended) {
            if (mainLibrary) {
                while (file.ReadLine(line) && !IsEmptyLine(line)) {
                    if (line.starts_with('/'))
                        continue;
                    CKonvertRecord record;
                    if (platform::ScanC(line, "%i,%i,%i,%i", &record.nValues[0], &record.nValues[1],
                                        &record.nValues[2], &record.nValues[3]) != 4) {
                        platform::ShowMessage(kKonvertFehler);
                        return false;
                    }
                    m_arrKonvert.push_back(record);
                }
                const std::string flags =
                    app.Profile().GetString(kAutoVerbindSection, app.GetLibraryFileName(), kAllEnabled) +
                    kAllEnabled;
                std::size_t index = 0;
                while (file.ReadLine(line) && !IsEmptyLine(line)) {
                    if (line.starts_with('/'))
                        continue;
                    CGleisVerbindRecord record;
                    float angle = 0.0f;
                    if (platform::ScanC(line, "%i,%i,%f,%f", &record.nKey, &record.nVariant, &record.fRadius,
                                        &angle) != 4) {
                        platform::ShowMessage(kVerbindFehler);
                        return false;
                    }
                    record.fHalfAngle = angle / 2.0f * kDegToRad;
                    record.fChord =
                        angle == 0.0f ? record.fRadius : 2.0f * std::sin(record.fHalfAngle) * record.fRadius;
                    record.bEnabled = index < flags.size() && flags[index] == '1' ? 1 : 0;
                    ++index;
                    m_arrGleisVerbind.push_back(record);
                }
            }
            readRecords();
        }
    }
    const int added = static_cast<int>(read.size());
    m_arrDefs.insert(m_arrDefs.begin() + firstAt, std::make_move_iterator(read.begin()),
                     std::make_move_iterator(read.end()));
    if (!recordMessage.empty())
        platform::ShowMessage(recordMessage);
    if (!mainLibrary)
        return true;
    // An empty, header-only, cut-off or wrongly encoded file is no library, even when its header
    // read without complaint.
    if (added == 0)
        return false;
    m_bMainLoaded = true;

    // The general symbols go where the key-999 record stood (behind the main library's
    // definitions when it has none), the base plates right behind them.
    const int generalAt = at999 >= 0 ? at999 : firstAt + added;
    const int before = GetSize();
    // Both are secondary files even when they go to position 0.
    ReadSecondaryFile(platform::JoinFileName(app.GetAppDir(), "general.trl"), generalAt, true);
    const int basisAt = generalAt + (GetSize() - before);
    return ReadSecondaryFile(platform::JoinFileName(app.GetAppDir(), "basispl.trl"), basisAt, false);
}

void CGleisList::SaveAutoConnectFlags() const {
    if (!m_bMainLoaded)
        return;
    CTrackAppBase& app = TheTrackApp();
    const std::string name = app.GetLibraryFileName();
    if (name.empty())
        return;
    std::string flags;
    flags.reserve(m_arrGleisVerbind.size());
    for (const CGleisVerbindRecord& record : m_arrGleisVerbind)
        flags += record.bEnabled != 0 ? '1' : '-';
    if (!app.Profile().WriteString(kAutoVerbindSection, name, flags))
        platform::ShowMessage(app.Profile().LastError(), platform::MB_ICONWARNING);
}
