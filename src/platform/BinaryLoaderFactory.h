#pragma once

#include <functional>

class BinaryLoader;
class QObject;

// Makes a loader owned by parent. Declared apart from the loaders so that
// the GUI-free layers can carry a choice of loader without linking them.
using BinaryLoaderFactory = std::function<BinaryLoader *(QObject *parent)>;
