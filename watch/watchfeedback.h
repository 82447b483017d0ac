#pragma once

#include <QString>

struct WatchRecord;

// Why a watch cannot run as it stands: its destination lies inside the tree
// it watches and its filter takes the files it writes there, so each output
// would come back as an arrival and be converted again without end. Empty
// when the watch does not feed itself. extension: the destination format's,
// with its dot.
QString FeedbackLoopError(const WatchRecord &watch, const QString &extension);
