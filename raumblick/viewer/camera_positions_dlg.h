#pragma once
// "Camera position": a name and one of the 20 user slots, for Save position and Edit position.

#include <QDialog>
#include <string>
#include <vector>

class QDialogButtonBox;
class QLineEdit;
class QListWidget;

namespace raumblick {

class CRaumblickDoc;

class CCameraPositionsDlg : public QDialog {
public:
    // number: the slot first selected (-1 none); editMode: only the name changes (list disabled).
    CCameraPositionsDlg(const CRaumblickDoc& doc, const std::string& name, int number, bool editMode,
                        QWidget* parent = nullptr);

    std::string Name() const; // cp1252
    int Number() const { return m_number; }

    QLineEdit* NameEdit() const { return m_nameEdit; }
    QListWidget* NumberList() const { return m_list; }
    bool OkEnabled() const;

    void accept() override;

private:
    void UpdateOk();
    void NumberChanged();

    const CRaumblickDoc& m_doc;
    bool m_editMode;
    int m_number;
    QLineEdit* m_nameEdit = nullptr;
    QListWidget* m_list = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace raumblick
