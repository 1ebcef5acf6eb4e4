// The window forms of the selection filter and the own symbol files dialog.

#include "platform/base/cp1252.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"
#include "track/dialogs/symbol_cell.h"
#include "track/dialogs/symbol_dialogs.h"
#include "track/library/gleis_def.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using dialog_forms::Qt8;

namespace {

QPushButton* Button(QWidget* parent, int id, const char* text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    b->setAutoDefault(false);
    return b;
}

QIcon KindIcon(const CGleisDef& def) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    DrawSymbolKindIcon(p, SymbolKindIcon(def), 0, 0);
    p.end();
    return QIcon(pixmap);
}

// A row of a symbol list: kind icon, article number, tab, title.
QListWidgetItem* SymbolRow(const CGleisDef& def, const std::string& article) {
    auto* item = new QListWidgetItem(KindIcon(def), Qt8(article + "\t" + def.GetTitle()));
    return item;
}

void BuildSelectionFilter(QDialog& form, CSelectionFilterDlg& dlg) {
    form.setWindowTitle("Selection filter");
    auto* column = new QVBoxLayout(&form);
    column->addWidget(
        new QLabel("(The tracks/symbols chosen here will be displayed in the track bar or in the "
                   "catenary dialogue)",
                   &form));
    auto* modes = new QHBoxLayout;
    auto* tracks = new QRadioButton("&Tracks/symbols", &form);
    tracks->setObjectName("617");
    auto* catenary = new QRadioButton("&Catenary", &form);
    catenary->setObjectName("618");
    modes->addWidget(tracks);
    modes->addWidget(catenary);
    column->addLayout(modes);
    auto* list = new QListWidget(&form);
    list->setObjectName("616");
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    column->addWidget(list, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel("Filtered:", &form));
    auto* count = new QLabel(&form);
    count->setObjectName("619");
    countRow->addWidget(count, 1);
    column->addLayout(countRow);
    auto* buttons = new QHBoxLayout;
    QPushButton* all = Button(&form, 3, "&Select all");
    buttons->addWidget(all);
    buttons->addStretch(1);
    buttons->addWidget(Button(&form, 1, "OK"));
    buttons->addWidget(Button(&form, 2, "C&ancel"));
    column->addLayout(buttons);

    auto refill = [&dlg, list, count] {
        const QSignalBlocker block(list);
        list->clear();
        for (const auto& e : dlg.m_entries) {
            QListWidgetItem* item = SymbolRow(*e.def, e.article);
            list->addItem(item);
            item->setSelected(e.selected);
        }
        list->scrollToTop();
        count->setText(QString::number(dlg.HiddenCount()));
    };
    refill();
    QObject::connect(list, &QListWidget::itemSelectionChanged, &form, [&dlg, list, count] {
        for (int i = 0; i < list->count() && i < int(dlg.m_entries.size()); ++i)
            dlg.m_entries[std::size_t(i)].selected = list->item(i)->isSelected();
        count->setText(QString::number(dlg.HiddenCount()));
    });
    QObject::connect(all, &QPushButton::clicked, &form, [&dlg, refill] {
        dlg.SelectAll();
        refill();
    });
    auto mode = [&dlg, refill](int m) {
        if (m == dlg.m_nMode)
            return;
        dlg.SetMode(m);
        refill();
    };
    QObject::connect(tracks, &QRadioButton::toggled, &form, [mode](bool on) {
        if (on)
            mode(0);
    });
    QObject::connect(catenary, &QRadioButton::toggled, &form, [mode](bool on) {
        if (on)
            mode(1);
    });
}

void BuildOwnSymbolFiles(QDialog& form, COwnSymbolFilesDlg& dlg) {
    form.setWindowTitle("Execute symbol files");
    auto* grid = new QGridLayout(&form);

    auto* current = new QGroupBox(&form);
    current->setObjectName("759");
    auto* currentColumn = new QVBoxLayout(current);
    auto* symbols = new QListWidget(current);
    symbols->setObjectName("758");
    symbols->setSelectionMode(QAbstractItemView::MultiSelection);
    currentColumn->addWidget(symbols, 1);
    auto* symbolButtons = new QGridLayout;
    QPushButton* selectAll = Button(current, 3, "Select all");
    QPushButton* dropAll = Button(current, 757, "Drop all");
    QPushButton* deleteSymbols = Button(current, 657, "Delete");
    QPushButton* move = Button(current, 749, "Move>>>");
    QPushButton* copy = Button(current, 750, "Copy>>>");
    symbolButtons->addWidget(selectAll, 0, 0);
    symbolButtons->addWidget(dropAll, 0, 1);
    symbolButtons->addWidget(deleteSymbols, 1, 0);
    symbolButtons->addWidget(move, 1, 1);
    symbolButtons->addWidget(copy, 2, 1);
    currentColumn->addLayout(symbolButtons);
    auto* alphabetical = new QCheckBox("Show it in alphabetical view (A-Z)", current);
    alphabetical->setObjectName("827");
    currentColumn->addWidget(alphabetical);
    grid->addWidget(current, 0, 0);

    auto* all = new QGroupBox("All symbol files", &form);
    auto* allColumn = new QVBoxLayout(all);
    auto* files = new QListWidget(all);
    files->setObjectName("751");
    allColumn->addWidget(files, 1);
    QPushButton* open = Button(all, 755, "<<< Open");
    QPushButton* deleteFile = Button(all, 754, "Delete");
    auto* name = new QLineEdit(all);
    name->setObjectName("1024");
    name->setMaxLength(100);
    QPushButton* create = Button(all, 760, "New");
    QPushButton* rename = Button(all, 753, "Rename");
    auto* fileButtons = new QGridLayout;
    fileButtons->addWidget(open, 0, 0);
    fileButtons->addWidget(deleteFile, 0, 1);
    fileButtons->addWidget(name, 1, 0, 1, 2);
    fileButtons->addWidget(create, 2, 0);
    fileButtons->addWidget(rename, 2, 1);
    allColumn->addLayout(fileButtons);
    grid->addWidget(all, 0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Button(&form, 2, "Close"));
    grid->addLayout(bottom, 1, 0, 1, 2);

    auto states = [=, &dlg] {
        create->setEnabled(dlg.CanNew());
        rename->setEnabled(dlg.CanRename());
        deleteFile->setEnabled(dlg.CanUseFile());
        open->setEnabled(dlg.CanUseFile());
        move->setEnabled(dlg.CanCopy());
        copy->setEnabled(dlg.CanCopy());
        deleteSymbols->setEnabled(dlg.CanDeleteSymbols());
    };
    auto fillSymbols = [=, &dlg] {
        const QSignalBlocker block(symbols);
        current->setTitle(Qt8(dlg.GroupCaption()));
        symbols->clear();
        for (std::size_t i = 0; i < dlg.m_symbols.size(); ++i) {
            symbols->addItem(SymbolRow(*dlg.m_symbols[i], std::to_string(dlg.m_symbols[i]->m_nKey)));
            symbols->item(int(i))->setSelected(dlg.m_symbolSelected[i]);
        }
        states();
    };
    auto fillFiles = [=, &dlg] {
        const QSignalBlocker block(files);
        files->clear();
        for (std::size_t i = 0; i < dlg.Files().size(); ++i) {
            const std::string& f = dlg.Files()[i];
            std::string title = f.size() > 4 ? f.substr(0, f.size() - 4) : f;
            if (!title.empty())
                title[0] = platform::ToUpper(title[0]);
            files->addItem(Qt8(title));
        }
        if (dlg.m_nFile >= 0)
            files->setCurrentRow(dlg.m_nFile);
        states();
    };
    auto all2 = [=] {
        fillSymbols();
        fillFiles();
    };
    all2();

    QObject::connect(symbols, &QListWidget::itemSelectionChanged, &form, [=, &dlg] {
        for (int i = 0; i < symbols->count() && i < int(dlg.m_symbolSelected.size()); ++i)
            dlg.m_symbolSelected[std::size_t(i)] = symbols->item(i)->isSelected();
        states();
    });
    QObject::connect(files, &QListWidget::currentRowChanged, &form, [=, &dlg](int row) {
        dlg.m_nFile = row;
        states();
    });
    QObject::connect(name, &QLineEdit::textEdited, &form, [=, &dlg](const QString& text) {
        dlg.m_strName = platform::Utf8ToCp1252(text.toStdString());
        states();
    });
    QObject::connect(alphabetical, &QCheckBox::toggled, &form, [=, &dlg](bool on) {
        dlg.m_bAlphabetical = on ? 1 : 0;
        dlg.FillSymbols();
        fillSymbols();
    });
    QObject::connect(selectAll, &QPushButton::clicked, &form, [=, &dlg] {
        dlg.SelectAllSymbols(true);
        fillSymbols();
    });
    QObject::connect(dropAll, &QPushButton::clicked, &form, [=, &dlg] {
        dlg.SelectAllSymbols(false);
        fillSymbols();
    });
    QObject::connect(deleteSymbols, &QPushButton::clicked, &form, [=, &dlg] {
        if (dlg.DeleteSymbols())
            fillSymbols();
    });
    QObject::connect(copy, &QPushButton::clicked, &form, [=, &dlg] {
        dlg.Copy();
        fillSymbols();
    });
    QObject::connect(move, &QPushButton::clicked, &form, [=, &dlg] {
        dlg.Move();
        fillSymbols();
    });
    QObject::connect(open, &QPushButton::clicked, &form, [=, &dlg] {
        dlg.Open();
        all2();
    });
    QObject::connect(deleteFile, &QPushButton::clicked, &form, [=, &dlg] {
        dlg.DeleteFile();
        all2();
    });
    QObject::connect(create, &QPushButton::clicked, &form, [=, &dlg] {
        if (dlg.New())
            name->clear();
        fillFiles();
    });
    QObject::connect(rename, &QPushButton::clicked, &form, [=, &dlg] {
        dlg.Rename();
        all2();
    });
}

} // namespace

void RegisterSymbolDialogForms(platform::QtModalRunner& runner) {
    runner.RegisterForm(CSelectionFilterDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildSelectionFilter(form, static_cast<CSelectionFilterDlg&>(dialog));
    });
    runner.RegisterForm(COwnSymbolFilesDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildOwnSymbolFiles(form, static_cast<COwnSymbolFilesDlg&>(dialog));
    });
}
