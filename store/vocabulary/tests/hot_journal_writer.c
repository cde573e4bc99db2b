/* A program that dies in the middle of a save: in one transaction it changes
 * every Data row and adds enough rows that the changed pages reach the file,
 * then ends at once, neither committing nor rolling back. The journal it
 * leaves is hot: the next program to read the file must roll it back.
 * Usage: hot_journal_writer FILE */
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    sqlite3 *db = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK)
        return 3;
    char *message = NULL;
    const char *change =
        "PRAGMA cache_size=1; BEGIN;"
        "UPDATE Data SET Text1='changed', Text2='changed'; UPDATE Desc SET Value='changed';"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<400)"
        " INSERT INTO Data SELECT 'added', zeroblob(2000), 1 FROM n;";
    if (sqlite3_exec(db, change, NULL, NULL, &message) != SQLITE_OK) {
        fprintf(stderr, "%s\n", message ? message : "");
        return 4;
    }
    _exit(0);
}
