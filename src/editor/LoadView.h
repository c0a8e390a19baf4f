#pragma once

#include <QString>

// What loading tags needs of the window that shows them.
class LoadView {
public:
    virtual ~LoadView() = default;
    virtual void setStatusText(const QString& text) = 0;
    virtual void enableOpenSound() = 0;
    // Rebuild the table from the tag list.
    virtual void refreshTable() = 0;
    // Asked before a load replaces the tag list; false leaves everything as it was.
    virtual bool confirmReplace() = 0;
};
