/*
 * Checks that isAllowed() and open() reach the same verdict on each address, and that
 * RecordingOpener receives the accepted ones only.
 */
#include "platform/shell_open.h"

#include "support/recording_opener.h"

#include <gtest/gtest.h>

TEST(ShellOpen, OnlyWebMailAndLocalFileAddressesAreOpened)
{
    struct Case {
        const char* address;
        bool opened;
    };
    // The scheme is matched in either case but is not enough: a web address needs a host, and a
    // file address must not name another machine. A bare path has no scheme and is refused.
    const Case cases[] = {
        { "http://example.org/page.htm", true },
        { "HTTPS://example.org/", true },
        { "mailto:support@example.org?Subject=Hi", true },
        { "file:///home/user/.local/share/solvane/slvhelp.htm", true },
        { "http:///nohost", false },
        { "file://otherhost/share/x", false },
        { "javascript:alert(1)", false },
        { "ftp://example.org/", false },
        { "smb://server/share", false },
        { "/usr/bin/xterm", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        RecordingOpener opener;
        const QUrl url(QString::fromUtf8(c.address));
        EXPECT_EQ(ShellOpen::isAllowed(url), c.opened);
        EXPECT_EQ(ShellOpen::open(url), c.opened);
        EXPECT_EQ(opener.urls.size(), c.opened ? 1 : 0);
    }
}
