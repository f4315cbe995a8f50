#include <QDir>
#include <QFileDialog>

#include "system/QtSystemServices.h"

namespace nerith {

QString QtSystemServices::openFileName(const OpenFileRequest &request) {
    QFileDialog dialog(nullptr, request.title, request.initialFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that does not exist yet is an answer too: the caller offers to create it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.selectedFilter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace nerith
