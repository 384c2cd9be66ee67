#pragma once

class QString;

/// Copies what the installation's list.txt names into the temporary folder and starts "tarv" there, because a program
/// cannot replace the files it runs from. True once the copy says that it runs; false, with the reason in the log, when
/// the list is unfit, a copy fails or the copy does not come up.
bool relocateToTemp(const QString &archiveAddress);
