#pragma once

#include <QDialog>

namespace builder {

// The About box: the program's name and version, two credit lines and the
// product's and the maker's links. Enter and Esc close it.
class TfAbout : public QDialog
{
    Q_OBJECT

public:
    TfAbout(const QString &productLink, const QString &makerLink, QWidget *parent = nullptr);
};

} // namespace builder
