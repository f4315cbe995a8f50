/*
 * Defines the two dialogs of QtSystemServices on Qt's own widgets. Each returns nothing or empty
 * text when the user cancels, and otherwise the answer in the caller's terms.
 */
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>

#include "system/QtSystemServices.h"

namespace nerith {

QString QtSystemServices::openFileName(const OpenFileRequest &request) {
    QFileDialog dialog(nullptr, request.title, request.initialFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that does not exist yet is an answer too: the caller offers to create it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    // An index outside the filter list leaves the dialog's first filter selected.
    if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.selectedFilter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Only the first selection is used, given with the system's separators, such as backslashes on
    // Windows.
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::optional<FontChoice> QtSystemServices::fontDialog(const FontChoice &initial) {
    QFont font(initial.name);
    // A size or weight of 0 or below keeps the default of the new QFont.
    if (initial.size > 0)
        font.setPointSizeF(initial.size);
    if (initial.weight > 0)
        font.setWeight(QFont::Weight(initial.weight));
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, nullptr, QString());
    if (!ok)
        return std::nullopt;
    // Starting from the initial choice keeps fields the dialog does not report back, such as
    // underline.
    FontChoice choice = initial;
    choice.name = chosen.family();
    choice.weight = chosen.weight();
    choice.size = chosen.pointSizeF();
    choice.italic = chosen.italic();
    return choice;
}

} // namespace nerith
