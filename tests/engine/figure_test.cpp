// The body a built figure is drawn with: every joint covered, hands and feet included, nothing
// else that hangs from a joint mistaken for a limb, all in proportion to the figure's height.
#include "platform/figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/backends/headless/headless_app.h"
#include "test_support.h"

using namespace engine;

namespace {

TEST(FigureSegments, CoverEveryJointStayInsideTheFigureAndScaleWithIt) {
    for (float height : {1.8f, 7.2f}) {
        SCOPED_TRACE(height);
        FigureDef def;
        def.height = height;
        testing_support::TempDir dir;
        HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
        HumanoidFigure f;
        SceneObject* bat = nullptr;
        app.RegisterScene("S", [&](Scene& s) {
            f = BuildHumanoidFigure(s, *s.CreateObject("Batter"), def);
            // Added after the build, as a scene does: it must not become part of the body.
            bat = s.CreateObject("Bat", f.rightHand);
            bat->SetLocalPosition({0, -0.3f * height, 0});
        });
        app.LoadScene("S");
        EXPECT_EQ(f.hips->position().y, def.HipHeight());

        std::set<const SceneObject*> covered;
        for (const BodySegment& s : f.segments) {
            ASSERT_NE(s.from, nullptr);
            EXPECT_NE(s.to, bat);
            covered.insert(s.from);
            if (s.to) covered.insert(s.to);
            for (Vec3 p : {s.from->position(), s.End()}) {
                EXPECT_GE(p.y - s.radius, -0.01f * height);
                EXPECT_LE(p.y + s.radius, height);
                EXPECT_LE(std::abs(p.x), 0.3f * height);
            }
            EXPECT_GT(s.radius, 0.015f * height);
            EXPECT_LT(s.radius, 0.1f * height);
        }
        const SceneObject* joints[] = {f.hips,         f.spine,       f.chest,     f.head,
                                       f.leftUpperArm, f.leftForearm, f.leftHand,  f.rightUpperArm,
                                       f.rightForearm, f.rightHand,   f.leftThigh, f.leftShin,
                                       f.leftFoot,     f.rightThigh,  f.rightShin, f.rightFoot};
        for (const SceneObject* joint : joints) EXPECT_TRUE(covered.count(joint)) << joint->name();

        // Hands and feet end in a tip of their own: below the hand, ahead of the foot.
        for (const SceneObject* end : {f.leftHand, f.rightHand, f.leftFoot, f.rightFoot}) {
            auto it = std::find_if(f.segments.begin(), f.segments.end(),
                                   [end](const BodySegment& s) { return s.from == end && !s.to; });
            ASSERT_NE(it, f.segments.end()) << end->name();
            Vec3 along = it->End() - end->position();
            if (end == f.leftFoot || end == f.rightFoot)
                EXPECT_GT(along.z, 0.05f * height);
            else
                EXPECT_LT(along.y, -0.03f * height);
        }
    }
}

}  // namespace
