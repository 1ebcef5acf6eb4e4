#pragma once

// The text files of the track library format: the line reader with its continuation rule, the
// text-mode writer with the 80-column wrapping that every writer of the format uses, and the
// record writer. Reading whole files into the library is CGleisList::ReadLibraryFile.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

class CGleisDef;

// A library-format text file opened for reading. Lines end in LF or CR LF; a line is handed
// out as a text-mode read gives it: with a single '\n' when it had a line end.
class CLibFile {
public:
    // Reads the whole file; IsOpen() is false when it cannot be read.
    explicit CLibFile(const std::filesystem::path& path);
    // A file's content given as bytes.
    static CLibFile FromBytes(std::string bytes);

    bool IsOpen() const { return m_bOpen; }
    // The next physical line with its '\n' (none on a last line without line end); false at the
    // end of the file.
    bool ReadLine(std::string& out);
    // Empties out, then reads one logical line: "//" lines are skipped, a line whose last '_'
    // has no '#' at or after it continues on the next line (the text before that '_' is kept,
    // the rest and the line end dropped). Always true.
    bool ReadContinued(std::string& out);
    bool AtEnd() const { return m_nPos >= m_data.size(); }

private:
    CLibFile() = default;
    std::string m_data;
    std::size_t m_nPos = 0;
    bool m_bOpen = false;
};

// Text as a text-mode file writes it: every '\n' goes out as CR LF. Commit writes it atomically.
class CLibFileWriter {
public:
    void Write(std::string_view text);
    void Put(char c);
    const std::string& Bytes() const { return m_bytes; }
    // Writes the file through a temporary file; "" on success, else the error text.
    std::string Commit(const std::filesystem::path& path) const;

private:
    std::string m_bytes;
};

// Writes the text, adding "_\n" after every 80th character while more than 20 characters remain.
// Two more breaks keep every text readable by CLibFile::ReadContinued: a last line that would
// read as continued ends with one, and a line that would begin with "//" (a comment) is broken
// after its first '/'.
void WriteWrappedText(CLibFileWriter& file, std::string_view text);

// Appends one record in the own-symbol file form: an empty line, key, names, numbers, text,
// description (wrapped) and end count. Text and description keep their own line ends (one is
// added when missing); the text goes on one line, since it is read without continuation.
void WriteLibraryRecord(CLibFileWriter& file, const CGleisDef& def);

// Opens the file for writing without truncating it (creating it when missing) and deletes it
// again when it is empty; false when it cannot be opened.
bool DeleteIfEmpty(const std::filesystem::path& path);

// Scales a general symbol's description and its first and third numbers by the scale ratio:
// the first number is divided, the third and the lengths of the C, D, K, T and L commands are
// multiplied. Parameter letters in the scaled places become numbers.
void ScaleDescription(std::string& description, float& firstNumber, float& thirdNumber);
