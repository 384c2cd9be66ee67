#pragma once

class QString;

/// Whether a path that a release's archive or a list.txt names is written as Windows opens it, inside the folder that
/// it is relative to: names separated by "/" alone, and none of them empty, "." or "..", with a drive or a stream
/// (a ":"), a backslash or another character that Windows refuses in a name, a dot or a blank at its end, which
/// Windows drops, or the name of a device, which Windows opens in every folder. The archive is extracted by this rule
/// and Updater's copy made by it, so that what is checked is what lands. Whether a path leads into the user's data is
/// told by what it opens: `UserData`.
bool isWrittenAsOpened(const QString &entry);
