#pragma once

class QString;

/// Copies what the installation's list.txt names into the temporary folder and starts "tarv" there, because a program
/// cannot replace the files it runs from. False, with nothing started, if the list is unfit or a copy fails.
bool relocateToTemp(const QString &archiveAddress);
