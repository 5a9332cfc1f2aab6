#pragma once

#include <sys/types.h>

#include <string>

// The advisory lock a program holds on a file it writes, so that a second
// one keeps off it; it goes with the process, so a crash leaves nothing
// behind. It is two locks in one: a lock on the open file (flock), which
// holds whatever else the process opens and closes, and a record lock,
// which names the process to whoever asks but which any close of the same
// file, by whatever name, drops.

// Locks the open file fd for writing. 0; EAGAIN when another process holds
// it; or errno. Where the file system has no locks, 0 and unlocked.
int lockForWriting(int fd);

// Takes the record lock again, after some close of the file may have
// dropped it, so that the lock keeps naming this process.
void renewNamingLock(int fd);

// The process holding a lock on the open regular file fd; 0 for none, -1
// for one that cannot be named. Never ask of a file this process locked:
// its own lock on the open file would answer.
pid_t lockHolder(int fd);

// The same for the regular file at path, opened to ask and closed again;
// 0 for anything else.
pid_t lockHolderAt(const std::string& path);
