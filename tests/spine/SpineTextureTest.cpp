/*
 * Checks how a texture path becomes a picture name: the resolution folder is cut off the front,
 * and a path outside it gives an empty name. The first test calls the naming function directly
 * with pairs of path and folder; the second builds a whole texture under replaced screen services
 * and reads its log.
 */
#include "Spine/SpineTexture.h"
#include "support/NullScreenServices.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <string>

TEST(SpineTexture, PictureNamesStripTheLevelFolderOnly)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // The folder may come with or without its closing slash, and the name keeps its leading slash
    // either way. A match has to end at a slash, so "1024x7689" doesn't count as lying within
    // "1024x768". The folder by itself names no picture.
    const Case cases[] = {
        {"/b/resolution/1024x768/skeletons/hero.png", "/b/resolution/1024x768/", "/skeletons/hero.png"},
        // A bundle folder whose own name holds "resolution".
        {"/t/my-resolution-tests/resolution/1024x768/skeletons/hero.png", "/t/my-resolution-tests/resolution/1024x768",
         "/skeletons/hero.png"},
        {"/b/resolution/1024x768/hero.png", "/b/resolution/1024x768", "/hero.png"},
        // Outside the prefix, or only its look-alike: no picture.
        {"/elsewhere/skeletons/hero.png", "/b/resolution/1024x768", ""},
        {"/b/resolution/1024x7689/hero.png", "/b/resolution/1024x768", ""},
        {"/b/resolution/1024x768", "/b/resolution/1024x768", ""},
        {"/b/resolution/1024x768/", "/b/resolution/1024x768", ""},
        {"hero.png", "", ""},
        {"", "/b/resolution/1024x768", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SpineTexture::pictureName(c.path, c.folder), c.name);
    }
}

TEST(SpineTexture, PathOutsideTheFolderGetsNoPictureAndOneLogLine)
{
    // The resolution folder is "/b/resolution/1024x768"; there is no image cache.
    struct ResolutionFolder : NullScreenServices {
        // Remembers the services in place and puts them back on destruction, so the replacement
        // lasts only for the enclosing block.
        ResolutionFolder() : installed(ScreenServices::instance()) { ScreenServices::setInstance(this); }
        ~ResolutionFolder() override { ScreenServices::setInstance(installed); }
        std::string getResolutionPath(const std::string& relative, int) const override
        {
            return "/b/resolution/1024x768/" + relative;
        }
        ScreenServices* installed;
    };
    std::string log;
    {
        ResolutionFolder services;
        StdoutCapture capture;
        {
            // The inner block destroys the texture before the capture ends, so lines logged on
            // destruction would count too.
            SpineTexture texture("/tmp/resolution/other/hero.png");
            EXPECT_EQ(texture.getImage(), nullptr);
            EXPECT_EQ(texture.getName(), "");
        }
        log = capture.finish();
    }
    EXPECT_NE(log.find("outside the resolution folder"), std::string::npos) << log;
    // The first and last newline are the same one, so there is no second line.
    EXPECT_EQ(log.find('\n'), log.rfind('\n')) << log;
}
