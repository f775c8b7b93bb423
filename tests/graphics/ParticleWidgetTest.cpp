// The "Particles" widget: life time, visibility, world positions, layout
// attributes, the shared back end and the dump.
#include "ParticleTestSupport.h"

#include "graphics/ParticleBatchedAPI.h"
#include "graphics/ParticleEffect.h"
#include "ui/ParticleWidget.h"
#include "graphics/ofGraphics.h"
#include "math/ofMath.h"
#include "support/DrawRecorder.h"
#include "support/StdoutCapture.h"
#include "core/Angle.h"
#include "ui/Transform.h"
#include "ui/WidgetDump.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>

namespace {

// Squares (no sprite is drawn on GL), born exactly at the emitter, standing still.
std::string squaresEffect(const std::string& life, const std::string& extra = "")
{
    // One particle is due every 0.02 s, so an update of 20 ms yields one, which the position test
    // counts on. The start and end sizes are equal, so a square is 4 wide at any age. `life` joins
    // the general settings and `extra` the visual ones.
    return effectXml(emitterXml(R"(maxParticles="50" numGenerateParticle="1" timeForGenerate="0.02" )" + life,
                                R"(partType="0" blendType="0" quadRespSizeX="0" quadRespSizeY="0" startSize0="4" )"
                                R"(startSize1="4" endSize="4" color1A="1" color2A="1" color3A="1" )" +
                                    extra));
}

float centreX(const ofRectangle& r)
{
    // Positions are compared by centre because a square is drawn around its particle: one at x =
    // 100 spans 98 to 102.
    return r.x + r.width / 2;
}

float centreY(const ofRectangle& r)
{
    return r.y + r.height / 2;
}

class ParticleWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes the random numbers repeat from run to run.
        ofSeedRandom(11);
        ofResetDrawingState();
    }
    void TearDown() override { ofResetDrawingState(); }

    // A widget made in code on `parent`, its effect loaded.
    ParticleWidget* addWidget(Widget& parent, const std::string& file, const std::string& text)
    {
        // The effect file has to exist before loadResources looks for it, and setFile has to name
        // it first. The widget is handed to `parent`, so the returned pointer is borrowed and ends
        // when the parent deletes the child.
        env.write("hi", file, text);
        auto* widget = new ParticleWidget("fx");
        widget->setOwnedByParent(true);
        parent.addChild(widget, 0, false);
        widget->setFile(file);
        widget->loadResources(false);
        EXPECT_NE(widget->getEffect(), nullptr);
        return widget;
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so it outlives
    // the widgets local to a test body.
    ParticleEnvironment env;
};

} // namespace

TEST_F(ParticleWidgetTest, LifeTimeCountsVisibleTimeThenTheParentDeletesIt)
{
    Widget root;
    ParticleWidget* widget = addWidget(root, "short.ps", squaresEffect(R"(minLifeTime="0.15" maxLifeTime="0.15")"));
    // In milliseconds: the first 50 visible ones leave 50, the hidden 500 take nothing, and the
    // next 50 bring it to 0.
    widget->setLifeTime(100.0f);
    EXPECT_TRUE(widget->isOwnedByParent());
    ParticleEffect* effect = widget->getEffect();

    root.update(JTime::fromMilliseconds(50));
    EXPECT_TRUE(effect->getEmitters()[0]->enabled);
    // Hidden time does not count.
    widget->setVisible(false);
    root.update(JTime::fromMilliseconds(500));
    EXPECT_DOUBLE_EQ(widget->getRemainingLife().milliseconds(), 50.0);
    widget->setVisible(true);

    root.update(JTime::fromMilliseconds(50));
    EXPECT_FALSE(effect->getEmitters()[0]->enabled); // stopped at 100 ms of visible time
    int updates = 0;
    // The cap of 100 steps, 2 s in total, ends the loop if the widget is not removed. Particles
    // live 150 ms, so about eight steps of 20 ms should do.
    while (!root.getChildren().empty() && updates < 100) {
        root.update(JTime::fromMilliseconds(20));
        ++updates;
        // The effect goes away with its widget, so `effect` may be read only while the root still
        // has its child.
        if (!root.getChildren().empty()) {
            EXPECT_GT(effect->getLiveCount(), 0) << "kept after its last particle died";
        }
    }
    EXPECT_TRUE(root.getChildren().empty());
    EXPECT_GT(updates, 1); // the particles played out first
}

TEST_F(ParticleWidgetTest, ShowingAgainDropsParticlesAndKeepsTimers)
{
    Widget root;
    ParticleWidget* widget = addWidget(root, "long.ps", squaresEffect(R"(minLifeTime="9" maxLifeTime="9")"));
    // 30 ms pass one interval of 20 ms and stop partway into the next, which leaves a live
    // particle and a timer above zero.
    for (int i = 0; i < 3; ++i)
        root.update(JTime::fromMilliseconds(10));
    ParticleEmitter& emitter = *widget->getEffect()->getEmitters()[0];
    ASSERT_GT(emitter.getLiveCount(), 0);
    const float timer = emitter.timer;
    EXPECT_GT(timer, 0.0f);
    widget->setVisible(false);
    // Hiding alone keeps the particles; it is showing the widget again that drops them.
    EXPECT_GT(emitter.getLiveCount(), 0);
    widget->setVisible(true);
    EXPECT_EQ(emitter.getLiveCount(), 0);
    // The timer survives, so births go on from the same point of the interval.
    EXPECT_FLOAT_EQ(emitter.timer, timer);

    std::string dump;
    widget->describe(dump);
    EXPECT_EQ(dump, " file=long.ps particles=0");
}

TEST_F(ParticleWidgetTest, WorldParticlesStayWhereTheyWereBorn)
{
    Widget root;
    root.setFrame(ofRectangle(0, 0, 1024, 768));
    ParticleWidget* widget = addWidget(root, "world.ps", squaresEffect(R"(minLifeTime="9" maxLifeTime="9")"));
    widget->setLocalPos(false);
    // The effect is already loaded here, so setLocalPos must reach into its emitters, where
    // posType 1 means world positions.
    EXPECT_EQ(widget->getEffect()->getEmitters()[0]->settings.posType, 1);
    widget->setPosition(100, 100);
    root.update(JTime::fromMilliseconds(20)); // one particle at (100, 100)
    // The widget moves, turns and doubles in size after the first birth. A particle that followed
    // it would leave (100, 100), and one drawn through its transform would not stay 4 wide.
    widget->setPosition(300, 200);
    widget->setRotation(Angle::fromRadians(0.7));
    widget->setScale(ofPoint(2, 2));
    root.update(JTime::fromMilliseconds(20)); // one at (300, 200)
    ASSERT_EQ(widget->getEffect()->getLiveCount(), 2);

    DrawRecorder recorder;
    root.render();
    std::vector<DrawRecorder::Drawn> drawn = recorder.drawn();
    ASSERT_EQ(drawn.size(), 2u);
    // Newest first.
    EXPECT_NEAR(centreX(drawn[0].world), 300, 0.01);
    EXPECT_NEAR(centreY(drawn[0].world), 200, 0.01);
    EXPECT_NEAR(drawn[0].world.width, 4, 0.01); // not turned or scaled with the widget
    EXPECT_NEAR(centreX(drawn[1].world), 100, 0.01);
    EXPECT_NEAR(centreY(drawn[1].world), 100, 0.01);
}

TEST_F(ParticleWidgetTest, LayoutAttributes)
{
    // An empty `file` marks a path that must be refused, and `pivot` is true where both center_x
    // and center_y are given. A relative path starts from the folder of the layout, so fx/a.ps
    // becomes layouts/fx/a.ps, while a leading slash starts from the data folder.
    struct Case {
        const char* xml;
        const char* file;
        bool local;
        bool pivot;
    } cases[] = {
        {R"(<Particles file="fx/a.ps" x="5" y="6" width="300" height="200" center_x="2" center_y="3"/>)", "layouts/fx/a.ps",
         true, true},
        {R"(<Particles file="/b.ps" localpos="0" center_x="2"/>)", "b.ps", false, false},
        {R"(<Particles file="../../../etc/x.ps" localpos="1"/>)", "", true, false},
    };
    // Loaded from a bare element to learn the default pivot, which a lone center_x must not
    // change.
    ParticleWidget plain;
    {
        TiXmlDocument document;
        document.Parse("<Particles/>");
        plain.loadFromXml("layouts/screen.xml", document.RootElement());
    }
    for (const Case& c : cases) {
        TiXmlDocument document;
        document.Parse(c.xml);
        ParticleWidget widget;
        StdoutCapture capture;
        widget.loadFromXml("layouts/screen.xml", document.RootElement());
        // Finished before the checks, so that their failure messages are printed and not captured.
        std::string log = capture.finish();
        EXPECT_EQ(widget.getFile(), c.file) << c.xml;
        EXPECT_EQ(widget.isLocalPos(), c.local) << c.xml;
        // The frame stays 10 × 10 even in the first case, which asks for 300 × 200.
        EXPECT_EQ(widget.getFrame().width, 10.0f) << c.xml;
        EXPECT_EQ(widget.getFrame().height, 10.0f) << c.xml;
        if (c.pivot)
            EXPECT_EQ(widget.getPivot(), ofPoint(2, 3)) << c.xml;
        else
            EXPECT_EQ(widget.getPivot(), plain.getPivot()) << c.xml;
        // Compares two yes-or-no answers: the message must appear exactly when the path was
        // refused.
        EXPECT_EQ(std::string(c.file).empty(), log.find("leaves the data folder") != std::string::npos) << log;
    }
}

TEST_F(ParticleWidgetTest, SharedBackEndLivesWithTheWidgets)
{
    // Holds only if no widget from an earlier test is still alive.
    EXPECT_EQ(ParticleBatchedAPI::getShared(), nullptr);
    {
        ParticleWidget a;
        ParticleBatchedAPI* shared = ParticleBatchedAPI::getShared();
        ASSERT_NE(shared, nullptr);
        {
            ParticleWidget b;
            EXPECT_EQ(ParticleBatchedAPI::getShared(), shared);
        }
        // The end of the second widget must not take the back end away from the first.
        EXPECT_EQ(ParticleBatchedAPI::getShared(), shared);
    }
    EXPECT_EQ(ParticleBatchedAPI::getShared(), nullptr);
    // A new widget after the last one has gone must bring the back end up again.
    ParticleWidget later;
    EXPECT_NE(ParticleBatchedAPI::getShared(), nullptr);
}

TEST_F(ParticleWidgetTest, MissingEffectsAndTheMatrixOfATransform)
{
    Widget root;
    auto* widget = new ParticleWidget("none");
    widget->setOwnedByParent(true);
    root.addChild(widget, 0, false);
    widget->setFile("missing.ps");
    widget->loadResources(false);
    EXPECT_EQ(widget->getEffect(), nullptr);
    // Without an effect, update and render must still run, and draw nothing.
    root.update(JTime::fromMilliseconds(20));
    DrawRecorder recorder;
    root.render();
    EXPECT_TRUE(recorder.drawn().empty());

    // The first four values fill the upper-left 2 × 2 part row by row, and the offset (5, 6) lands
    // at indexes 12 and 13. The z row and column stay as in the identity.
    const Matrix4x4 m = Transform(1, 2, 3, 4, 5, 6).toMatrix4x4();
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], expected[i]) << i;
}
