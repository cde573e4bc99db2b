/*
 * Builds the two file dialogs, open and save, each with its own title, object name and modes. Both
 * then go through one shared step that adds the platform's options, the filters and the default
 * suffix, runs the dialog modally, and returns the first chosen path, or nothing when the user
 * cancels.
 */
#include "builder/window/FileDialogs.h"

#include "platform/FileDialog.h"

namespace builder {

namespace {

std::optional<QString> run(QFileDialog &dialog, const QStringList &filters, const QString &defaultSuffix)
{
    // The platform's options are ORed onto the dialog's own, so ReadOnly and DontConfirmOverwrite,
    // set before this call, are kept.
    dialog.setOptions(dialog.options() | platform::fileDialogOptions());
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    // An accepted dialog with no selected file also counts as no answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace

std::optional<QString> askOpenFile(QWidget *parent, const QString &folder, const QStringList &filters,
                                   const QString &defaultSuffix)
{
    QFileDialog dialog(parent, QStringLiteral("Open"), folder);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only one file that already exists can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly);
    return run(dialog, filters, defaultSuffix);
}

std::optional<QString> askSaveFile(QWidget *parent, const QString &folder, const QStringList &filters,
                                   const QString &defaultSuffix)
{
    QFileDialog dialog(parent, QStringLiteral("Save As"), folder);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return run(dialog, filters, defaultSuffix);
}

} // namespace builder
