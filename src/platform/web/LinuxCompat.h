#pragma once

// What the browser's C library lacks of Linux's and the engine uses: renameat2 with
// RENAME_NOREPLACE (setting a damaged settings store aside never replaces a file).
#define RENAME_NOREPLACE (1 << 0)

#ifdef __cplusplus
extern "C" {
#endif
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags);
#ifdef __cplusplus
}
#endif
