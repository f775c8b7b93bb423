/*
 * Checks which links and mails the program hands to the desktop's opener, and in what form.
 * FakeTools puts a recording xdg-open in place, so a test acts first, then collects the runs with
 * waitForRuns and compares whole command lines, while StderrCapture gathers the log lines. The
 * later tests go through iOSDevice, whose links depend on a process-wide bundle, device profile
 * and link table; the fixture sets these up and puts them back. Runs are compared sorted or
 * searched, so the order in which the openers finish doesn't matter.
 */
#include "platform/host/HostLinkOpener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "FakeTools.h"
#include "StderrCapture.h"
#include "core/Trace.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostMail.h"
#include "platform/ios/iOSDevice.h"
#include "support/NullServiceHooks.h"

namespace {

// Every address is either opened (one run of the fake opener, the address its
// only argument) or refused without reaching it.
TEST(HostLinkOpenerTest, OpensOnlyWebAndMailAddresses)
{
    FakeTools tools({"xdg-open"});
    const std::vector<std::string> accepted = {"https://a.example/x", "mailto:x@a.example", "HTTP://a.example/?q=1"};
    // Besides foreign schemes this holds web addresses with a line break, a space, no host, or too
    // great a length: the last is 8 + 2048 = 2056 characters.
    const std::vector<std::string> refused = {
        "file:///etc/passwd", "javascript:alert(1)", "$(touch m)", "https://a\nb", "", "fb://profile/1",
        "https://a.example/x y", "https://", std::string("https://") + std::string(2048, 'a'),
    };
    StderrCapture log;
    for (const std::string& address : refused)
        EXPECT_FALSE(HostLinkOpener::open(address)) << address;
    for (const std::string& address : accepted)
        EXPECT_TRUE(HostLinkOpener::open(address)) << address;
    std::vector<std::string> runs = tools.waitForRuns(accepted.size());
    // An exact count also catches a refused address that was run, since the refused ones were
    // tried first.
    ASSERT_EQ(runs.size(), accepted.size());
    for (const std::string& address : accepted) {
        std::string line = "[\"xdg-open\", \"" + address + "\"]";
        EXPECT_NE(std::find(runs.begin(), runs.end(), line), runs.end()) << line;
    }
    std::string text = log.finish();
    // One line per refusal and none for an opened address: nine here. The address containing a
    // line break would add a tenth if it were logged as it stands.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(refused.size()));
    EXPECT_EQ(text.find("passwd"), std::string::npos); // the reason, never the text
    EXPECT_NE(text.find("not an http, https or mailto address"), std::string::npos);
    // Mail links get far more room than web links, as they carry the whole text: 24 + 30000
    // characters pass, 24 + 33000 don't.
    EXPECT_EQ(HostLinkOpener::refusal(std::string("mailto:a@b.example?body=") + std::string(30000, 'a')), "");
    EXPECT_NE(HostLinkOpener::refusal(std::string("mailto:a@b.example?body=") + std::string(33000, 'a')), "");
}

TEST(HostLinkOpenerTest, WithoutAnOpenerNothingStarts)
{
    FakeTools tools({}, false);
    TempDir documents;
    iOSDevice device(documents.path());
    StderrCapture log;
    EXPECT_FALSE(device.canSendMail());
    EXPECT_FALSE(HostLinkOpener::open("https://a.example/x"));
    std::string text = log.finish();
    // One line for both calls together, so asking about mail and then failing to open must not
    // each log the missing program.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_NE(text.find("xdg-open"), std::string::npos);
}

TEST(HostLinkOpenerTest, TraceLeavesOutTheQuery)
{
    FakeTools tools({"xdg-open"});
    TempDir dir;
    ASSERT_TRUE(Trace::open(dir.file("t.txt")));
    EXPECT_TRUE(HostLinkOpener::open("https://a.example/wiki?token=secret"));
    // Closed before the file is read, so that the whole trace is in it.
    Trace::close();
    EXPECT_EQ(TempDir::read(dir.file("t.txt")), "device open https://a.example/wiki\n");
    tools.waitForRuns(1);
}

TEST(HostMailTest, HtmlBecomesText)
{
    // Block ends become a line break only between pieces of text, not at the end. Entities have to
    // be decoded after the tags are removed, or the decoded <b> would vanish as a tag; unknown
    // ones and a lone & stay as written.
    const std::map<std::string, std::string> cases = {
        {"<p>x&amp;y</p><p>z</p>", "x&y\r\nz"},
        {"a<br>b<BR/>c", "a\r\nb\r\nc"},
        {"see <a href=\"https://a.example/?a=1&amp;b=2\">here</a>.", "see here (https://a.example/?a=1&b=2)."},
        {"&lt;b&gt; &#65;&#x42; &quot;q&quot; &bogus; & x", "<b> AB \"q\" &bogus; & x"},
        {"<div>one</div><ul><li>two</li></ul>\n\n", "one\r\ntwo"},
        {"<h1>T</h1>body", "T\r\nbody"},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(HostMail::htmlToText(html), text) << html;
}

TEST(HostMailTest, AddressesAndFields)
{
    EXPECT_TRUE(HostMail::isPlainAddress("a@b.example"));
    // In a mailto link a comma adds a recipient, ? and & start further fields, and % can hide any
    // of these, so such characters disqualify the address.
    for (const char* bad : {"a@b.example,c@d.example", "a b@c.example", "a@b.example?cc=x", "a@b&c", "a%40b",
                            "<a@b.example>", "\"a\"@b.example", "ab.example", "@b.example", "a@", ""})
        EXPECT_FALSE(HostMail::isPlainAddress(bad)) << bad;
    // Carriage return and line feed each become a space, hence two; the text can no longer start a
    // header line of its own.
    EXPECT_EQ(HostMail::singleLine("x\r\nBcc: y"), "x  Bcc: y");
    // Encoding goes byte by byte, so the two-byte é gives %C3%A9. Of the punctuation only - . _ ~
    // stays.
    EXPECT_EQ(HostMail::percentEncode("\xc3\xa9 !*'();:@&=+$,/?%#[]-._~"),
              "%C3%A9%20%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D-._~");
}

TEST(HostMailTest, ScrambleWalksTheKeyBackwards)
{
    std::string data = {'\x10', '\x11', '\x12', '\x13', '\x14'};
    std::string original = data;
    ASSERT_TRUE(HostMail::scramble(data, "ABC"));
    // Only every second byte changes, with the key taken from its end: offset 0 uses C (0x10
    // becomes 0x53), offset 2 uses B, offset 4 uses A.
    EXPECT_EQ(data, std::string({static_cast<char>(0x10 ^ 'C'), '\x11', static_cast<char>(0x12 ^ 'B'), '\x13',
                                 static_cast<char>(0x14 ^ 'A')}));
    // XOR with the same key undoes itself, so a second pass gives the data back.
    ASSERT_TRUE(HostMail::scramble(data, "ABC"));
    EXPECT_EQ(data, original);
    EXPECT_FALSE(HostMail::scramble(data, ""));
    EXPECT_EQ(data, original);
}

// The program's link table, answered by key path whatever the file.
class LinkTableHooks : public NullServiceHooks {
public:
    std::string getPlistValue(const std::string&, const std::string& path) const override
    {
        static const std::map<std::string, std::string> table = {
            {"Market.iOS.LinkToId", "https://apps.store.example/app/id"},
            {"Market.iOS.Appendix", "?mt=8"},
            {"All.iOS", "https://apps.store.example/developer/zemble"},
            {"ZemblePell.iPhone.Paid", "https://apps.store.example/app/pell-phone"},
            {"ZemblePell.iPad.Paid", "https://apps.store.example/app/pell-pad"},
            {"ZembleOrin.iPad.Paid", "https://apps.store.example/app/orin-pad"},
        };
        auto it = table.find(path);
        // A path missing from the table answers with an empty string, not an error.
        return it != table.end() ? it->second : std::string();
    }
};

// Restores the process-wide bundle, profile and link table.
class iOSDeviceLinksTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both settings outlive a test, so without this the next one would start with this one's
        // bundle and perhaps the phone profile.
        BundleInfo::setMain(nullptr);
        DeviceProfile::setCurrent(DeviceProfile::tablet());
    }
    // Takes only the entries of the top dictionary and wraps them into a full property list; an
    // empty string gives a bundle without any keys.
    static void setBundle(const std::string& entries)
    {
        BundleInfo::setMain(std::make_shared<const BundleInfo>(
            BundleInfo::fromText("<plist version=\"1.0\"><dict>" + entries + "</dict></plist>")));
    }
    TempDir documents;
    LinkTableHooks links;
};

TEST_F(iOSDeviceLinksTest, StoreLinks)
{
    setBundle("<key>VTGameAppID</key><string>777</string><key>VTPlatform</key><string>UNIVERSAL</string>"
              "<key>VTFullGameAppID</key><dict><key>iPad</key><string>11</string>"
              "<key>iPhone</key><string>22</string></dict>");
    iOSDevice device(documents.path());
    std::string review = device.getReviewLink();
    EXPECT_EQ(review.rfind("https://", 0), 0u) << review;
    EXPECT_NE(review.find("id=777"), std::string::npos) << review;
    EXPECT_EQ(device.getLink("review"), review);
    EXPECT_EQ(device.getLink("https://a.example/"), "https://a.example/");
    EXPECT_EQ(device.getLink("facebook"), "");
    EXPECT_EQ(device.getZPLink(), "https://apps.store.example/app/pell-phone"); // tablet too
    EXPECT_EQ(device.getZOLink(), "https://apps.store.example/app/orin-pad");
    // Joined from three parts: the table's LinkToId, the bundle's iPad id 11 and the table's
    // Appendix.
    EXPECT_EQ(device.getFullGameLink(), "https://apps.store.example/app/id11?mt=8");
    EXPECT_EQ(device.getFreeGameLink(), "https://apps.store.example/app/id?mt=8"); // no free id: the table parts
    // The device object stays the same, so the profile must be looked up at each call: the id
    // changes from 11 to 22.
    DeviceProfile::setCurrent(DeviceProfile::phone());
    EXPECT_EQ(device.getFullGameLink(), "https://apps.store.example/app/id22?mt=8");
    // Schemes are matched without regard to case.
    EXPECT_TRUE(device.canOpenScheme("HTTPS"));
    EXPECT_TRUE(device.canOpenScheme("mailto"));
    EXPECT_FALSE(device.canOpenScheme("fb"));
    EXPECT_FALSE(device.canOpenScheme("twitter"));
    EXPECT_FALSE(device.isGameInstalled(1, 0));
}

TEST_F(iOSDeviceLinksTest, MailIsOneSafeLink)
{
    setBundle("");
    FakeTools tools({"xdg-open"});
    iOSDevice device(documents.path());
    ASSERT_TRUE(device.canSendMail());
    StderrCapture log;
    device.sendMail("a@b.example", "Hi there", "<p>x&amp;y</p><p>z</p>");
    device.sendMail("a@b.example", "x\r\nBcc: y", "b");
    // Two addresses in one string are not accepted as recipient, yet the mail still opens, with
    // the recipient left blank.
    device.sendMail("a@b.example,c@d.example", "s", "b");
    std::vector<std::string> runs = tools.waitForRuns(3);
    ASSERT_EQ(runs.size(), 3u);
    // Sorting puts the link without recipient first, as ? comes before a, and then "Hi" before
    // "x".
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(runs[0], "[\"xdg-open\", \"mailto:?subject=s&body=b\"]");
    // The HTML is first turned into x&y, a line break and z, then encoded; an unencoded & would
    // end the body field early.
    EXPECT_EQ(runs[1], "[\"xdg-open\", \"mailto:a@b.example?subject=Hi%20there&body=x%26y%0D%0Az\"]");
    EXPECT_EQ(runs[2], "[\"xdg-open\", \"mailto:a@b.example?subject=x%20%20Bcc%3A%20y&body=b\"]");
    std::string text = log.finish();
    EXPECT_NE(text.find("mail: handed to the mail program"), std::string::npos);
    EXPECT_NE(text.find("not one plain address"), std::string::npos);
    // The log may claim no more than the handover, since the user can still discard the mail in
    // the mail program.
    EXPECT_EQ(text.find("mail sent"), std::string::npos);
}

TEST_F(iOSDeviceLinksTest, InvitationFillsEveryPlaceholder)
{
    setBundle("<key>VTGameAppID</key><string>777</string>");
    FakeTools tools({"xdg-open"});
    iOSDevice device(documents.path());
    // Without translations the texts are their keys.
    device.openLink("invite");
    std::vector<std::string> runs = tools.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], "[\"xdg-open\", \"mailto:?subject=W8_SHARE_INVITE_DESCRIPTION&body=W8_SHARE_INVITE_BODY\"]");
    // Called directly because the untranslated body above contains no placeholders. The first one
    // appears twice to show that each occurrence is filled.
    EXPECT_EQ(device.fillInviteLinks("a {free_version_link} b {all_vantrel_games_link} c {free_version_link}"),
              "a https://apps.store.example/app/id?mt=8 b https://www.zemble-orin.example/ c "
              "https://apps.store.example/app/id?mt=8");
}

// A named link is offered to the installed handler first and opened only
// when the handler leaves it; the three built-in names never reach it.
TEST_F(iOSDeviceLinksTest, HandlerTakesNamedLinksFirst)
{
    setBundle("");
    FakeTools tools({"xdg-open"});
    iOSDevice device(documents.path());
    // Static so that the handler can reach it without a capture; cleared because it would keep its
    // entries if the test ran again in the same process.
    static std::vector<std::string> asked;
    asked.clear();
    Device::setLinkHandler([](const std::string& name) {
        asked.push_back(name);
        return name == "https://a.example/taken";
    });
    device.openLink("https://a.example/taken");
    device.openLink("https://a.example/left");
    device.openLink("invite");
    // The handler is process-wide, so it is removed before any check can leave the test early.
    Device::setLinkHandler(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"https://a.example/taken", "https://a.example/left"}));
    // Two runs for three links: the one the handler took must not be opened as well.
    std::vector<std::string> runs = tools.waitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(runs[0], "[\"xdg-open\", \"https://a.example/left\"]");
    EXPECT_EQ(runs[1].rfind("[\"xdg-open\", \"mailto:", 0), 0u) << runs[1];
}

TEST_F(iOSDeviceLinksTest, SupportAttachmentIsOwnerOnlyAndNeedsAnIdentifier)
{
    std::string path = iOSDevice::storeSupportAttachment(documents.path(), "ABC", std::string("\x10\x11\x12\x13\x14", 5));
    ASSERT_EQ(path, documents.path() + "/support/ABC.dat");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string data = TempDir::read(path);
    // The file holds the data scrambled with the identifier as key, not the bytes passed in.
    EXPECT_EQ(data, std::string({static_cast<char>(0x10 ^ 'C'), '\x11', static_cast<char>(0x12 ^ 'B'), '\x13',
                                 static_cast<char>(0x14 ^ 'A')}));
    StderrCapture log;
    EXPECT_EQ(iOSDevice::storeSupportAttachment(documents.path(), "", "data"), "");
    // This identifier becomes part of the file name and would lead out of the support folder, to
    // x.dat in the documents folder.
    EXPECT_EQ(iOSDevice::storeSupportAttachment(documents.path(), "../x", "data"), "");
    EXPECT_FALSE(HostFiles::exists(documents.path() + "/support/.dat"));
    // Without a documents folder nothing is written (never "/support").
    EXPECT_EQ(iOSDevice::storeSupportAttachment("", "ABC", "data"), "");
    EXPECT_FALSE(HostFiles::exists("/support/ABC.dat"));
    EXPECT_NE(log.finish().find("mail: no documents folder"), std::string::npos);
}

} // namespace
