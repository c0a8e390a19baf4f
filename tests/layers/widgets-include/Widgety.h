#pragma once

// A source the include check must refuse: it proves the check still finds a widget header.
#include <QString>
#include <QWidget>
