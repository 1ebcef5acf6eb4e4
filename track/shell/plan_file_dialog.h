#pragma once
// The file dialogs of the plan file commands: a file dialog that previews the selected plan (the
// one-bit picture at the start of every plan file), and a folder chooser.

#include <QFileDialog>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;

// The preview block at the start of a plan file: 0xC8, width, height, then 200 x 200 pixels in
// rows of 25 bytes from the top, the leftmost pixel in the highest bit, a set bit drawn.
struct PlanFilePreview {
    int width = 0;  // of the drawn area, at most 200
    int height = 0; // at most 200
    std::vector<uint8_t> bits;
    bool Pixel(int x, int y) const;
};
// Nothing for a file that cannot be read, is shorter than the block or has no block. Width and
// height above 200 are taken as 200.
std::optional<PlanFilePreview> ReadPlanFilePreview(const std::filesystem::path& file);
// The picture the dialog shows: the drawn area (set pixels black on white) stretched to
// scale(width) x scale(height); without a preview a white square of scale(200) with both
// diagonals and the text (cp1252) centred on one line. A file that cannot be opened gives a null
// image. Without scale the sizes are taken as they are.
QImage PlanPreviewImage(const std::filesystem::path& file, const std::string& text,
                        const std::function<int(int)>& scale = {});

// A non-native file dialog with a "Preview:" pane that follows the selected file, and a
// "&Preview" button that draws it again.
class CPlanFileDialog : public QFileDialog {
public:
    CPlanFileDialog(QWidget* parent, const QString& title);
    QLabel* PreviewArea() const { return m_area; }
    // Shows the preview of the file (an empty path clears the pane).
    void ShowPreview(const QString& file);

private:
    QLabel* m_area;
    QString m_file;
};

// The dialogs behind the plan file commands' hooks: a Qt file dialog, and the folder picker
// (through the installed modal runner). Empty paths when cancelled.
std::filesystem::path RunPlanFileDialog(QWidget* parent, bool save, const std::string& title,
                                        const std::filesystem::path& start, const std::string& filter,
                                        const std::string& acceptText, bool preview);
std::filesystem::path RunFolderDialog(QWidget* parent, const std::string& title,
                                      const std::filesystem::path& start);
