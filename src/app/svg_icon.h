#pragma once
// The program's own pictures (icons/*.svg) as icons that read their file once.

#include <QIcon>
#include <QString>

namespace Servis {

// The icon of an SVG file, or a null icon when the file is missing or not a valid picture (as
// QIcon(path) would give). The file is parsed here, once; each size and mode is drawn from that
// parse when first asked for, with the pixels Qt's own SVG icons have.
QIcon SvgIcon(const QString& path);

}  // namespace Servis
