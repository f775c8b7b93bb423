// Links, sharing, social login and mail on the desktop: addresses open in the
// browser and mails in the mail program, both through the desktop's opener.
#include <cctype>

#include "core/TextFormat.h"
#include "core/Trace.h"
#include "platform/host/AppOrientation.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLinkOpener.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostMail.h"
#include "platform/host/HostSocialLogin.h"
#include "platform/host/HostTwitter.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/ios/IOSDeviceDelegate.h"
#include "platform/ios/IOSWikipediaView.h"
#include "platform/ios/iOSDevice.h"
#include "resources/Localization.h"

namespace {

// Hosts of this build (the store's pages, the product's site, the support mail).
const char* const kStoreWebHost = "itunes.store.example";
// Used only by getGiftLink; the review page is on kStoreWebHost instead.
const char* const kStorePurchaseHost = "buy.store.example";
const char* const kProductWebHost = "www.zemble-orin.example";
// The last resort of fillInviteLinks, so that an invitation still leads somewhere when the game
// links come back empty.
const char* const kProductSite = "https://www.zemble-orin.example/";
const char* const kMakerPageId = "100000000000001";
const char* const kProductAccount = "zembleorin";

std::string lowered(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, so each char goes through
    // unsigned char first; bytes above 127 would otherwise be a risk where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool landscape()
{
    // Decides between the iPad and iPhone variants in siblingLink and isGameInstalled, and between
    // the two banner sizes in getInviteImageUrl. It follows the application's orientation, not the
    // device type.
    return applicationOrientation(*BundleInfo::main(), DeviceProfile::current()) == 1;
}

// The bundle setting at a dotted path through nested dictionaries; "" when the
// path does not reach a value.
std::string bundleAtPath(const std::string& path)
{
    // Walks down one dictionary for each dotted part: "VTFreeGameAppID.iPhone" first finds
    // "VTFreeGameAppID" in the settings, then "iPhone" inside it. A part that is not found makes
    // the value null, which ends the loop and gives "". A path without a dot is a single lookup.
    const PlistValue* value = &BundleInfo::main()->settings();
    size_t start = 0;
    while (value != nullptr && start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        value = value->find(key);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return value != nullptr ? value->asText() : std::string();
}

// Replaces every placeholder, scanning on after each replacement.
std::string replaceAll(const std::string& text, const std::string& placeholder, const std::string& value)
{
    // Searches the original text only, so a placeholder inside an inserted value is not expanded
    // again. With "a{x}b", "{x}" and "1", the loop appends "a1" and moves to position 4, and the
    // return adds the tail "b". The placeholder must not be empty, or the position would never
    // advance.
    std::string out;
    size_t at = 0;
    for (size_t found; (found = text.find(placeholder, at)) != std::string::npos; at = found + placeholder.size())
        out += text.substr(at, found - at) + value;
    return out + text.substr(at);
}

std::string localized(const std::string& key)
{
    // Without a Localization object the key itself stands in for the text, so callers get
    // something to show.
    Localization* localization = Localization::instance();
    return localization != nullptr ? localization->getString(key) : key;
}

} // namespace

// sendMail compares the recipient with this exact text, case included, to decide whether the save
// archive goes along.
const char* const iOSDevice::kSupportMailAddress = "support@zemble-orin.example";

std::string iOSDevice::makeStoreLink(const std::string& applicationId)
{
    return getLinkFromPlist("Market.iOS.LinkToId") + applicationId + getLinkFromPlist("Market.iOS.Appendix");
}

std::string iOSDevice::editionLink(const char* setting)
{
    // A universal bundle keeps one id for each device family below the setting, so
    // "VTFullGameAppID" becomes "VTFullGameAppID.iPhone" on a phone and "VTFullGameAppID.iPad" on
    // any other device type. Other bundles hold the id directly under the setting.
    std::string key = setting;
    if (BundleInfo::main()->getString("VTPlatform") == "UNIVERSAL")
        key += getDeviceType() == DEVICE_TYPE_PHONE ? ".iPhone" : ".iPad";
    return makeStoreLink(bundleAtPath(key));
}

std::string iOSDevice::getReviewLink()
{
    // The store's review page, always over https.
    return std::string("https://") + kStoreWebHost + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=" +
           BundleInfo::main()->getString("VTGameAppID") + "&pageNumber=0&sortOrdering=2&type=Purple+Software&mt=8";
}

void iOSDevice::openLink(const std::string& name)
{
    // The names are tried in order, and the first match ends the call. An invitation is a mail
    // without a recipient, which leaves the user to choose one in the mail program.
    if (name == "invite") {
        std::string subject = localized("W8_SHARE_INVITE_DESCRIPTION");
        std::string body = localized("W8_SHARE_INVITE_BODY");
        body = fillInviteLinks(body);
        sendMail(std::string(), subject, body);
        return;
    }
    if (name == "facebook") {
        std::string app = std::string("fb://profile/") + kMakerPageId;
        // The app address is used only if canOpenScheme accepts its scheme. Here that accepts just
        // web and mail schemes, so the account address from the configuration is opened.
        HostLinkOpener::open(canOpenScheme("fb") ? app : getLink("facebook"));
        return;
    }
    if (name == "twitter") {
        std::string app = std::string("twitter://user?screen_name=") + kProductAccount;
        HostLinkOpener::open(canOpenScheme("twitter") ? app : getLink("twitter"));
        return;
    }
    // The base class gets its turn before the general case; when it reports the name as handled,
    // nothing is opened here.
    if (Device::isLinkHandled(name))
        return;
    // getLink returns a name it does not know unchanged, so callers can pass a full address as
    // well as a link name.
    HostLinkOpener::open(getLink(name));
}

std::string iOSDevice::fillInviteLinks(const std::string& body)
{
    std::string freeLink = getFreeGameLink();
    if (freeLink.empty())
        freeLink = getFullGameLink();
    if (freeLink.empty())
        freeLink = kProductSite;
    std::string allGames = getAllGamesShareLink();
    if (allGames.empty())
        allGames = kProductSite;
    // The free link is filled in first and the result is then scanned for the second placeholder.
    // A body without either placeholder comes back unchanged.
    return replaceAll(replaceAll(body, "{free_version_link}", freeLink), "{all_vantrel_games_link}", allGames);
}

void iOSDevice::sendMail(const std::string& recipient, const std::string& subject, const std::string& body)
{
    // Checked before anything else, so no support archive is written for a mail that cannot be
    // handed over.
    if (!canSendMail()) {
        HostLog::line("mail: no mail program (xdg-open) on PATH; not sent");
        return;
    }
    std::string to = HostMail::singleLine(recipient);
    // An unsuitable recipient is dropped but the mail still goes ahead, with the address left
    // blank. An empty recipient is normal, as for invitations, and is not logged.
    if (!to.empty() && !HostMail::isPlainAddress(to)) {
        HostLog::line("mail: recipient is not one plain address; left out");
        to.clear();
    }
    std::string text = HostMail::htmlToText(body);
    // The comparison uses the cleaned recipient. The archive is written to disk and only its path
    // is added to the text, since a mailto link has no standard field for attachments. If no
    // archive could be written, the mail goes without that line.
    if (to == kSupportMailAddress) {
        std::string path = writeSupportAttachment();
        if (!path.empty())
            text += "\r\n" + formatText(localized("SUPPORT_MAIL_ATTACH"), path);
    }
    Trace::write("device", "mail " + (to.empty() ? std::string("-") : to));
    // Success means only that the opener took the link; whether the user sends the mail is not
    // known here.
    if (HostLinkOpener::open(HostMail::mailtoLink(to, HostMail::singleLine(subject), text)))
        HostLog::line("mail: handed to the mail program");
}

std::string iOSDevice::writeSupportAttachment()
{
    // The source is asked at the time of the mail, not earlier. Calling an empty std::function
    // would throw, so an unset source counts as an empty archive.
    std::string data = supportArchive_ ? supportArchive_() : std::string();
    if (data.empty()) {
        HostLog::line("mail: no save archive to attach");
        return std::string();
    }
    return storeSupportAttachment(documentsFolder_, getUDID(), std::move(data));
}

std::string iOSDevice::storeSupportAttachment(const std::string& documents, const std::string& key, std::string data)
{
    // The identifier is the scramble's key and the file's name: without one
    // there is no attachment.
    if (key.empty()) {
        HostLog::line("mail: no device identifier; the support mail goes without the save archive");
        return std::string();
    }
    // The key becomes part of a path, and a slash in it would put the file in another folder.
    if (key.find('/') != std::string::npos || key == "." || key == "..") {
        HostLog::line("mail: the device identifier cannot name a file; no attachment");
        return std::string();
    }
    if (documents.empty()) {
        HostLog::line("mail: no documents folder; the support mail goes without the save archive");
        return std::string();
    }
    // Works on this function's own copy, as data is taken by value. It must come before the write,
    // so that the file holds only the scrambled form.
    HostMail::scramble(data, key);
    std::string folder = documents + "/support";
    std::string path = folder + "/" + key + ".dat";
    // With documents "/d" and key "k1" the file is "/d/support/k1.dat". Folder and file are open
    // to the owner only, and the write is not tried if the folder cannot be made. The name depends
    // on the key alone, so a later support mail replaces the earlier archive.
    if (!HostFiles::makeFolders(folder, 0700) || !HostFiles::writeAtomic(path, data, nullptr, 0600)) {
        HostLog::line("mail: cannot write the support attachment");
        return std::string();
    }
    return path;
}

bool iOSDevice::canSendMail()
{
    return HostLinkOpener::available();
}

bool iOSDevice::canSendHTMLMail()
{
    // sendMail turns HTML bodies into plain text, so an HTML mail needs nothing beyond what a
    // plain one needs.
    return canSendMail();
}

void iOSDevice::showWebPage(const std::string& address)
{
    // The page is shown on the main thread. From another thread the call is queued without
    // waiting, so the lambda holds its own copy of the address: the caller's string may be gone
    // when it runs.
    if (MainThreadQueue::instance().isMainThread())
        IOSWikipediaView::showPage(address);
    else
        MainThreadQueue::instance().post([address] { IOSWikipediaView::showPage(address); });
}

void iOSDevice::connectToFacebook(SocialHandler* handler)
{
    // The login starts on the main thread while the caller waits.
    IOSDeviceDelegate* companion = delegate_.get();
    // The handler is set before the login starts, so that it is in place for whatever the login
    // reports.
    MainThreadQueue::instance().postAndWait([companion, handler] {
        companion->setSocialHandler(handler);
        companion->connectToFacebook();
    });
}

void iOSDevice::rateGame()
{
    HostLinkOpener::open(getReviewLink());
}

bool iOSDevice::hasTwitterSupport()
{
    // Twitter needs a usable REST API address.
    return HostTwitter::isAvailable();
}

bool iOSDevice::hasFacebookSupport()
{
    // The login goes through the configured login service, or nowhere: without
    // one every offer of Facebook could only fail.
    return HostSocialLogin::isConfigured();
}

bool iOSDevice::hasGooglePlusSupport()
{
    return true;
}

bool iOSDevice::hasSystemShareSupport()
{
    return false;
}

std::string iOSDevice::getFreeGameLink()
{
    return editionLink("VTFreeGameAppID");
}

std::string iOSDevice::getFullGameLink()
{
    return editionLink("VTFullGameAppID");
}

std::string iOSDevice::getLink(const std::string& name)
{
    if (name == "facebook")
        return configString("social_net_facebook_account");
    if (name == "twitter")
        return configString("social_net_twitter_account");
    if (name == "googleplus")
        return configString("social_net_googleplus_account");
    if (name == "gift_market_link")
        return getGiftLink();
    if (name == "review")
        return getReviewLink();
    if (name == "full_market_link")
        return getFullGameLink();
    // Unknown names fall through as they are; openLink relies on this for full addresses.
    return name;
}

std::string iOSDevice::getGiftLink()
{
    return std::string("https://") + kStorePurchaseHost +
           "/WebObjects/MZFinance.woa/wa/giftSongsWizard?gift=1&salableAdamId=" +
           BundleInfo::main()->getString("VTGameAppID") + "&productType=C&pricingParameter=STDQ";
}

std::string iOSDevice::getMarketLink()
{
    return makeStoreLink(BundleInfo::main()->getString("VTGameAppID"));
}

std::string iOSDevice::getInviteImageUrl()
{
    // Landscape gets the 728x90 banner, portrait the 320x45 one.
    return std::string("https://") + kProductWebHost +
           (landscape() ? "/zembleorin/images/728x90_invite.jpg" : "/zembleorin/images/320x45_invite.jpg");
}

std::string iOSDevice::getAllVantrelGamesLink()
{
    return getLinkFromPlist("All.iOS");
}

std::string iOSDevice::siblingLink(const char* landscapePath, const char* portraitPath)
{
    // The choice follows the orientation, unlike editionLink, which goes by the device type.
    return getLinkFromPlist(landscape() ? landscapePath : portraitPath);
}

std::string iOSDevice::getZOLink()
{
    return siblingLink("ZembleOrin.iPad.Paid", "ZembleOrin.iPhone.Paid");
}

std::string iOSDevice::getZVLink()
{
    return siblingLink("ZembleVask.iPad.Paid", "ZembleVask.iPhone.Paid");
}

std::string iOSDevice::getZTLink()
{
    return siblingLink("ZembleTarrow.iPad.Paid", "ZembleTarrow.iPhone.Paid");
}

std::string iOSDevice::getZPLink()
{
    // Both paths are the iPhone one, so the orientation makes no difference to this link.
    return siblingLink("ZemblePell.iPhone.Paid", "ZemblePell.iPhone.Paid");
}

std::string iOSDevice::getZMLink()
{
    return siblingLink("ZembleMunt.iPad.Paid", "ZembleMunt.iPhone.Paid");
}

std::string iOSDevice::getZBLink()
{
    return siblingLink("ZembleBrask.iPad.Paid", "ZembleBrask.iPhone.Paid");
}

std::string iOSDevice::getZOFreeLink()
{
    return siblingLink("ZembleOrin.iPad.Free", "ZembleOrin.iPhone.Free");
}

std::string iOSDevice::getZVFreeLink()
{
    return siblingLink("ZembleVask.iPad.Free", "ZembleVask.iPhone.Free");
}

std::string iOSDevice::getZTFreeLink()
{
    return siblingLink("ZembleTarrow.iPad.Free", "ZembleTarrow.iPhone.Free");
}

std::string iOSDevice::getZPFreeLink()
{
    return siblingLink("ZemblePell.iPhone.Free", "ZemblePell.iPhone.Free");
}

std::string iOSDevice::getZMFreeLink()
{
    // The iPhone entry serves both orientations here, while getZMLink has a separate iPad entry
    // for landscape.
    return siblingLink("ZembleMunt.iPhone.Free", "ZembleMunt.iPhone.Free");
}

std::string iOSDevice::getZBFreeLink()
{
    return siblingLink("ZembleBrask.iPad.Free", "ZembleBrask.iPhone.Free");
}

bool iOSDevice::canOpenScheme(const std::string& scheme)
{
    // Only the browser and the mail program answer here.
    std::string name = lowered(scheme);
    // The scheme is compared whole and without regard to case: "HTTPS" is accepted, "https:" or a
    // full address is not.
    return name == "http" || name == "https" || name == "mailto";
}

void iOSDevice::gotFocus()
{
    delegate_->gotFocus();
}

void iOSDevice::launchedWithURL(const std::string& url, const std::string&)
{
    // The source application is ignored; only the address reaches the companion.
    delegate_->launchedWithURL(url);
}

bool iOSDevice::isGameInstalled(int product, int gameType)
{
    static const char* const kCodes[] = {"", "zo", "zv", "zp", "zt", "zm", "zb"};
    // Products 1 to 6 index the table; any other number gives an empty code instead of reading
    // outside it.
    std::string code = product >= 1 && product <= 6 ? kCodes[product] : "";
    std::string platform = lowered(BundleInfo::main()->getString("VTPlatform"));
    // The scheme names a concrete device family, so "universal" is replaced according to the
    // orientation.
    if (platform == "universal")
        platform = landscape() ? "ipad" : "iphone";
    // For product 2 in a universal bundle in landscape this gives "fb", the app id, "zv", "ipad"
    // and the lower-cased game type name, joined without separators. As canOpenScheme knows no
    // such scheme, the answer here is false.
    std::string scheme = "fb" + BundleInfo::main()->getString("FacebookAppID") + code + platform +
                         lowered(gameTypeName(gameType));
    return canOpenScheme(scheme);
}
