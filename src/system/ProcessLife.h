#pragma once

#include <QtGlobal>

// Whether another process has ended, asked of the system by its id. An id is given again once
// its process has ended, so the question is always about a moment: whether the process that
// had the id then can still be running now.
namespace nerith::process {

// Whether the process whose id was `pid` when it last wrote a file, at `writtenMs`
// (milliseconds since 1970 UTC), is known to have ended: no process has that id now, the one
// that has it has ended and only waits to be reaped, or it started after the file was written
// and so is another. A process that cannot be asked is taken to be running.
bool endedSince(qint64 pid, qint64 writtenMs);

} // namespace nerith::process
