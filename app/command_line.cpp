/*
 * Turns the arguments into one action and answers the actions that need no running program.
 * ParseCommandLine prints nothing: it returns the action with its error text or capture target.
 * AnswerWithoutRunning then writes the answer and gives an exit code, or gives nothing so that the
 * caller goes on.
 */
#include "app/command_line.h"

#include <ostream>

#include "app/version_texts.h"

namespace velmora {
namespace {

CommandLine Misuse(std::string error)
{
    return {CommandLine::Action::Misuse, std::move(error)};
}

// An array, not a pointer, so that sizeof gives its length with the closing null: 10 here.
const char kCaptureOption[] = "--capture";

CommandLine CaptureOf(const std::string& value)
{
    const std::optional<CaptureTarget> target = CaptureTargetNamed(value);
    // The value is echoed in the error, with a placeholder for an empty one so that the message
    // does not end in nothing.
    if (!target) {
        return Misuse(std::string(kCaptureOption) + " には full, active, mouse, region のどれかを指定してください: " +
                      (value.empty() ? "(なし)" : value));
    }
    CommandLine commandLine{CommandLine::Action::Capture, {}};
    commandLine.captureTarget = *target;
    return commandLine;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine commandLine;
    // Help and version answer at once, as soon as they are met. An index loop,
    // so that an option can take the argument after it as its value.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Accepted only as the last argument. Whatever follows is refused, even `-- --help`.
        if (argument == "--") {
            if (i + 1 < arguments.size()) {
                return Misuse("引数は受け付けません: " + arguments[i + 1]);
            }
        } else if (argument == "-h" || argument == "--help") {
            // An error met earlier still wins: `--bogus --help` is misuse.
            return {CommandLine::Action::ShowHelp, {}};
        } else if (argument == "--version") {
            return {CommandLine::Action::ShowVersion, {}};
        } else if (argument == kCaptureOption || argument.rfind(std::string(kCaptureOption) + "=", 0) == 0) {
            // Searching back from position 0 can match only at the start, which makes the test
            // above a prefix test.
            const bool joined = argument != kCaptureOption;
            // sizeof skips the name and the "=", so `--capture=full` gives "full". In the separate
            // form ++i consumes the next argument, whatever it looks like, so that it is not
            // parsed again. A later --capture replaces an earlier one.
            commandLine = CaptureOf(joined                      ? argument.substr(sizeof kCaptureOption)
                                    : i + 1 < arguments.size() ? arguments[++i]
                                                               : std::string());
            if (commandLine.action == CommandLine::Action::Misuse) {
                return commandLine;
            }
        } else if (argument.size() > 1 && argument.front() == '-') {
            // Options that change how the program runs are recognised above this branch.
            return Misuse("不明なオプションです: " + argument);
        } else {
            // A lone "-" ends up here too, since the option test wants more than one character.
            return Misuse("引数は受け付けません: " + argument);
        }
    }
    // Still the default action, Run, when there were no arguments.
    return commandLine;
}

std::optional<int> AnswerWithoutRunning(const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    switch (commandLine.action) {
    case CommandLine::Action::Run:
    case CommandLine::Action::Capture:
        return std::nullopt;
    case CommandLine::Action::ShowHelp:
        out << UsageText();
        return 0;
    case CommandLine::Action::ShowVersion:
        out << VersionText();
        return 0;
    case CommandLine::Action::Misuse:
        // The usage goes to the error stream here, which leaves standard output to answers that
        // were asked for.
        err << "velmora: " << commandLine.error << '\n' << UsageText();
        return 2;
    }
    return std::nullopt;
}

// The capture names and exit codes are spelled out by hand. The names also stand in CaptureOf's
// message, so a change to them has to reach both texts.
std::string UsageText()
{
    return "使い方: velmora [オプション]\n"
           "ホットキーでスクリーン全体、アクティブウィンドウ、マウスの下のウィンドウ、\n"
           "ドラッグした範囲をキャプチャして、番号付きのファイルに保存します。\n"
           "保存先にあるファイルは置き換えません: カウンタの番号から数えて、空いている\n"
           "最初の番号で保存します。\n"
           "\n"
           "オプション:\n"
           "  -h, --help     この使い方を表示して終了します\n"
           "      --version  バージョンを表示して終了します\n"
           "      --capture full|active|mouse|region\n"
           "                 起動中の Velmora にスクリーン全体、アクティブウィンドウ、\n"
           "                 マウスの下のウィンドウ、範囲のキャプチャを1回させ、その結果を\n"
           "                 待って終了します。保存できれば 0、保存できなければ理由を表示して\n"
           "                 1 です。範囲は画面を止めてからドラッグで選びます (Esc で取り消し)\n"
           "\n"
           "Velmora はデスクトップのセッションに 1 つだけ起動します。すでに起動しているときは、\n"
           "そのウィンドウを前面に出して 0 で終了します。ログアウトやシャットダウン\n"
           "(SIGTERM、SIGHUP、SIGINT) で終わるときも、閉じたときと同じく設定を保存します。\n";
}

std::string VersionText()
{
    return std::string("velmora ") + VersionNumber + '\n' + CopyrightNotice + '\n';
}

}  // namespace velmora
