/*
 * Returns one of three check icons, built once on the first call, for a tree check state.
 */
#include "configurator/vocabularies/CheckPictures.h"

#include "widgets/checkpicture/CheckPicture.h"

#include <array>

namespace configurator {

QIcon checkPicture(int state)
{
    static const std::array<QIcon, 3> pictures = [] {
        const QColor outline(132, 132, 132);
        return std::array<QIcon, 3>{QIcon(widgets::checkPicture(outline, std::nullopt)),
                                    QIcon(widgets::checkPicture(outline, QColor(198, 198, 198))),
                                    QIcon(widgets::checkPicture(outline, QColor(Qt::black)))};
    }();
    // State 2 picks the light grey tick and 3 the black one; every other value, 0 included, gets
    // the empty box.
    return pictures[size_t(state == 2 ? 1 : state == 3 ? 2 : 0)];
}

} // namespace configurator
