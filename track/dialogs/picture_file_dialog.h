#pragma once
// The open-file dialog of Insert/Image (CEditDialogs::AskPictureFile).

#include <QStringList>
#include <string>

// The dialog's name filters for a filter "Name (*.x)|*.x|...||" (cp1252): one a pair, its
// pattern also in capitals, since the file system tells the cases apart.
QStringList PictureNameFilters(const std::string& filter);
