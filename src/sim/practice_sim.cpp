/*
 * Bowls a series of practice balls, each started by a real control press or key, and records how
 * each one went. ParsePlan turns the bot style into a list of controls, and RunPractice works
 * through it, following each ball from its release until it is back under the parent it started
 * from. A DeliveryProbe on each of the two balls supplies the bounce, while the scene's own
 * components supply the state, markers, aim and swing. PracticeJson and PracticeText then format
 * the reports without the app.
 */
#include "sim/practice_sim.h"

#include <cmath>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "core/select_possibility.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "flight/ball_launcher2.h"
#include "modes/practice_manager.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/log.h"
#include "scenes/practice_scene.h"
#include "scenes/scenes.h"
#include "sim/delivery_probe.h"
#include "sim/sim_app.h"

using namespace engine;

namespace {

// Seconds a ball may take at most, so a hang is reported.
constexpr int kMaxSecondsPerBall = 15;
// The three colours have to stay first: a random ball draws an index from 0 to 2.
const char* const kControls[] = {"green", "orange", "red", "again", "machine"};

// An empty plan means "random" to RunPractice, which is why a list without controls is turned into
// an error instead of being returned.
std::optional<std::vector<std::string>> ParsePlan(const std::string& style, std::string& error) {
    if (style == "random") return std::vector<std::string>{};
    std::vector<std::string> plan;
    std::stringstream list(style);
    std::string token;
    // Tokens are compared exactly, with no trimming: "red, green" fails on " green" and
    // "red,,green" on the empty token. A trailing comma adds no token, so "red," is just red.
    while (std::getline(list, token, ',')) {
        bool known = false;
        for (const char* c : kControls) known = known || token == c;
        if (!known) {
            error = "unknown practice control \"" + token + "\" in bot style \"" + style +
                    "\" (use random, or a list of green, orange, red, again, machine)";
            return std::nullopt;
        }
        plan.push_back(token);
    }
    // An empty style ends up here, as getline then yields no token at all.
    if (plan.empty()) {
        error = "bot style \"" + style + "\" lists no practice controls";
        return std::nullopt;
    }
    return plan;
}

// "green" -> "Green", the text the colour control passes on.
std::string ColourName(const std::string& control) {
    std::string name = control;
    // std::toupper is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// Rounds to three decimals after widening to double, so a float 0.1 prints as 0.1 and not with its
// binary tail.
nlohmann::ordered_json Vector(Vec3 v) {
    auto round = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
    return {round(v.x), round(v.y), round(v.z)};
}

std::string VectorText(Vec3 v) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

}  // namespace

std::optional<PracticeResult> RunPractice(const PracticeOptions& options, std::string& error) {
    // Style and ball count are checked before the app is built, so a bad option starts no scene.
    std::optional<std::vector<std::string>> plan = ParsePlan(options.bot, error);
    if (!plan) return std::nullopt;
    if (options.balls < 1) {
        error = "practice needs at least one ball";
        return std::nullopt;
    }
    // Drawn from only when the plan is empty; a listed plan plays the same controls whatever the
    // seed.
    std::mt19937 rng(ChoiceSeed(options.seed));

    HeadlessApp app(SimConfig(options.dataDir, options.echoLog, options.seed), 1.0 / options.frameRate);
    scenes::RegisterGameScenes(app.engine().runtime());
    app.LoadScene(scenes::kPracticeScene);
    Scene& scene = app.engine().runtime().ActiveScene();
    SceneObject* nets = scene.FindPath("Practice");
    SceneObject* machine = scene.FindPath("Machine");
    SceneObject* batter = scene.FindPath("Batter");
    // A missing object gives a null component, so the single test below covers objects and
    // components alike.
    PracticeManager* practice = nets ? nets->GetComponent<PracticeManager>() : nullptr;
    SelectPossibility* select = nets ? nets->GetComponent<SelectPossibility>() : nullptr;
    BallLauncher2* launcher = machine ? machine->GetComponent<BallLauncher2>() : nullptr;
    Animator* batterAnim = batter ? batter->GetComponent<Animator>() : nullptr;
    if (!practice || !select || !launcher || !batterAnim) {
        error = "the scene \"Practice\" is missing its nets, machine or batter";
        return std::nullopt;
    }
    DeliveryProbe* ballProbe = practice->ball->object().AddComponent<DeliveryProbe>();
    DeliveryProbe* machineProbe = practice->machineBall->object().AddComponent<DeliveryProbe>();
    // Noted while both balls still wait in place. A ball loses this parent when it is released,
    // and getting it back marks the end of its flight.
    SceneObject* hand = practice->ball->object().parent();
    SceneObject* machineHolder = practice->machineBall->object().parent();

    // At 60 frames a second this is 900 frames. It bounds the wait for a release and the flight
    // after it separately.
    const int maxFramesPerBall = static_cast<int>(kMaxSecondsPerBall * options.frameRate);
    PracticeResult result;
    auto step = [&] {
        app.Step();
        ++result.frames;
    };
    auto time = [&] { return app.engine().time().timeAsDouble(); };

    for (int i = 0; i < options.balls; ++i) {
        PracticeBallReport ball;
        // A listed plan repeats: "red,machine" with three balls gives red, machine, red.
        ball.control = plan->empty() ? kControls[std::uniform_int_distribution<int>(0, 2)(rng)]
                                     : (*plan)[static_cast<size_t>(i) % plan->size()];
        const bool byMachine = ball.control == "machine";
        DeliveryProbe* probe = byMachine ? machineProbe : ballProbe;
        // Without this the bounce of an earlier ball would be taken for this one's.
        probe->Reset();
        double launchedAt = 0.0;
        if (byMachine) {
            // The aim and the solved time are read before the key goes down, so they describe the
            // machine as it stands before the launch.
            ball.target = launcher->target->position();
            ball.solvedMs = launcher->CalculateLaunchData().timeToTarget * 1000.0;
            app.engine().input().QueueKeyDown(Key::Space);
            step();
            // Releasing the key lets the next machine ball count as a new press.
            app.engine().input().QueueKeyUp(Key::Space);
            // A launched ball hangs under no parent; one still held is reported as not released.
            ball.released = practice->machineBall->object().parent() == nullptr;
            launchedAt = time();
        } else {
            // The count before the click tells this ball's release from earlier ones.
            const int releasesBefore = practice->releases;
            const std::string path = ball.control == "again" ? std::string(scenes::kPracticeAgainPath)
                                                             : std::string(scenes::kPracticeColoursPath) +
                                                                   ColourName(ball.control);
            if (!app.Click(path)) {
                error = "the control " + path + " could not be pressed";
                return std::nullopt;
            }
            // The click needs this frame to take effect before the state and the marker stacks are
            // read.
            step();
            ball.state = select->state;
            for (SceneObject* stack : {select->stack1, select->stack2, select->stack3})
                ball.markers.push_back(stack->position());
            // If no release comes within the limit, the ball is reported as not released and the
            // run goes on with the next one.
            ball.released =
                app.RunUntil([&] { return practice->releases > releasesBefore; }, maxFramesPerBall);
            launchedAt = time();
        }
        // Until the ball is back where it waits, noting the bounce and the batter's swing.
        Rigidbody* body = byMachine ? practice->machineBall : practice->ball;
        SceneObject* home = byMachine ? machineHolder : hand;
        int frames = 0;
        // A ball that was not released skips the loop. One that stays out past the limit ends the
        // whole run with an error.
        while (ball.released && body->object().parent() != home) {
            if (++frames > maxFramesPerBall) {
                error = "practice ball " + std::to_string(i + 1) + " did not come back";
                return std::nullopt;
            }
            if (batterAnim->currentState() == "Swing") ball.batterSwung = true;
            step();
            // Only the first bounce is kept. Both times are scaled game time: launched at 12.0 s
            // and bounced at 12.45 s gives 450 ms.
            if (probe->bounced && !ball.bounce) {
                ball.bounce = probe->bouncePoint;
                ball.bounceMs = (probe->bounceTime - launchedAt) * 1000.0;
            }
        }
        result.balls.push_back(ball);
    }
    // Counts over the whole run, scene loading included, not per ball.
    for (const LogEntry& entry : app.engine().context().log->entries())
        if (entry.level != LogLevel::Info) ++result.warnings;
    result.saved = StoreEverything(app);
    return result;
}

std::string PracticeJson(const PracticeResult& r) {
    nlohmann::ordered_json j;
    j["mode"] = "practice";
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PracticeBallReport& b : r.balls) {
        nlohmann::ordered_json e;
        e["control"] = b.control;
        e["released"] = b.released;
        // The keys differ by kind of ball: state, markers and swing for the pitcher's, target and
        // solved time for the machine's. The bounce keys are on both, null when the ball never
        // bounced.
        if (b.control != "machine") {
            e["state"] = b.state;
            nlohmann::ordered_json markers = nlohmann::ordered_json::array();
            for (Vec3 m : b.markers) markers.push_back(Vector(m));
            e["markers"] = markers;
            e["batterSwung"] = b.batterSwung;
        } else {
            e["target"] = b.target ? Vector(*b.target) : nlohmann::ordered_json();
            e["solvedMs"] = b.solvedMs ? nlohmann::ordered_json(std::round(*b.solvedMs * 10.0) / 10.0)
                                       : nlohmann::ordered_json();
        }
        e["bounce"] = b.bounce ? Vector(*b.bounce) : nlohmann::ordered_json();
        e["bounceMs"] = b.bounceMs ? nlohmann::ordered_json(std::round(*b.bounceMs * 10.0) / 10.0)
                                   : nlohmann::ordered_json();
        list.push_back(e);
    }
    j["balls"] = list;
    j["frames"] = r.frames;
    j["warnings"] = r.warnings;
    j["saved"] = r.saved;
    return j.dump();
}

std::string PracticeText(const PracticeResult& r) {
    std::ostringstream out;
    out << "Practice in the nets, " << r.balls.size() << " balls\n\n";
    int n = 0;
    for (const PracticeBallReport& b : r.balls) {
        // setw applies to the next item only, but std::left stays set, so std::right is restored
        // for the next row's number.
        out << std::setw(3) << ++n << "  " << std::left << std::setw(8) << b.control << std::right;
        if (!b.released) {
            out << "not bowled\n";
            continue;
        }
        // The machine branch reads `target` and `solvedMs` without a test, so a released machine
        // ball must carry both, as RunPractice's do. `bounceMs` likewise has to come with
        // `bounce`.
        if (b.control == "machine")
            out << "aimed at " << VectorText(*b.target) << ", solved in " << std::fixed
                << std::setprecision(0) << *b.solvedMs << " ms; ";
        else
            out << "state " << b.state << "; " << (b.batterSwung ? "batter swung; " : "no swing; ");
        if (b.bounce)
            out << "pitched at " << VectorText(*b.bounce) << " after " << std::fixed << std::setprecision(0)
                << *b.bounceMs << " ms\n";
        else
            out << "never pitched\n";
    }
    return out.str();
}
