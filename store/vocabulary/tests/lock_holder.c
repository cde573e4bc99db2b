/* Another program holding a vocabulary locked: takes the lock given on the
 * command line, says "locked", holds it for the given milliseconds, says
 * "releasing" with the monotonic clock in nanoseconds, then rolls back (the
 * file keeps its content) and exits.
 * Usage: lock_holder FILE shared|reserved|exclusive MILLISECONDS */
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    sqlite3 *db = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK) {
        sqlite3_close(db);
        return 3;
    }
    const char *take = NULL;
    if (strcmp(argv[2], "shared") == 0)
        take = "BEGIN; SELECT count(*) FROM sqlite_master;";
    else if (strcmp(argv[2], "reserved") == 0)
        take = "BEGIN IMMEDIATE; CREATE TABLE holder_was_here (v);";
    else
        take = "BEGIN EXCLUSIVE;";
    char *message = NULL;
    if (sqlite3_exec(db, take, NULL, NULL, &message) != SQLITE_OK) {
        fprintf(stderr, "%s\n", message ? message : "");
        /* Freed, so that a leak check of a sanitized build does not change the exit code. */
        sqlite3_free(message);
        sqlite3_close(db);
        return 4;
    }
    printf("locked\n");
    fflush(stdout);
    const long ms = atol(argv[3]);
    struct timespec hold = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&hold, NULL);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    printf("releasing %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fflush(stdout);
    sqlite3_exec(db, "ROLLBACK", NULL, NULL, NULL);
    sqlite3_close(db);
    return 0;
}
