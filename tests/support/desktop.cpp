#include "support/desktop.h"

#include <QDesktopServices>

constexpr const char *schemes[] = {"file", "http"};

Desktop::Desktop()
{
    for (const char *scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

Desktop::~Desktop()
{
    for (const char *scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}
