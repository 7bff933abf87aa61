// The Japanese messages: the English table's (english.h), name for name and
// in its order, with the same placeholders. How to write them is at the top
// of english.h.
#pragma once

#include "tools/lang/table.h"

namespace lang {

inline constexpr Entry kJapanese[] = {
    // The language choice itself.
    {"lang.unknown",
     "--lang に指定された「{value}」という言語はありません。{choices} のどれかを指定してくだ"
     "さい。"},
    {"lang.no_value", "--lang の後に言語を指定してください（{choices} のどれか）。"},

    // marovane-settings.
    {"settings.usage",
     "使い方: marovane-settings check [--quiet] PATH\n"
     "            設定ファイルの誤りをすべて FILE:LINE: エラー|警告|備考: の形で示し、\n"
     "            モジュールが代わりにどう動くかと、どう書けばよいかを添えます。\n"
     "            終了コードは 0 が問題なし（備考のみ）、1 が警告あり、2 がエラーあり\n"
     "            またはファイルを読めないときです\n"
     "        marovane-settings report PATH [CURRENT_FOLDER]\n"
     "            各チャンネルの動きと、各値がどこから来たかを示します。CURRENT_FOLDER\n"
     "            はシミュレーターのカレントフォルダーで、そこの Marovane.ini を先に\n"
     "            読みます\n"
     "        marovane-settings dump FILE...\n"
     "            既定値の上に各 FILE を順に読んだあとの、16 個の値を示します\n"
     "        marovane-settings write [--force] FILE\n"
     "            既定値を書いた新しい FILE を、モジュールが作るのと同じ形で作ります。\n"
     "            --force を付けると、すでにあるファイルを置き換えます\n"
     "        marovane-settings table\n"
     "            設定の一覧を、説明書用に Markdown の表で出力します\n"
     "        marovane-settings --help\n"
     "            この説明を表示します\n"
     "PATH には車両フォルダー、モジュール (Marovane.dll)、またはその設定ファイル\n"
     "(Marovane.ini) を指定します。\n"
     "どのコマンドでも、--lang CODE でメッセージの言語を {languages} から選べます\n"
     "（指定しなければシステムの言語です）。\n"},

    // The stand.
    {"stand.usage",
     "使い方: stand [OPTIONS] MODULE SCENARIO\n"
     "        stand [OPTIONS] --auto MODULE\n"
     "オプション:\n"
     "  --settings FILE.ini  FILE.ini の写しをモジュールの横に置き、設定ファイルにします\n"
     "  --auto               設定で有効なチャンネルをすべて、入力の範囲全体で動かします\n"
     "  --trace FILE.csv     実行の様子をフレームごとに書き出します\n"
     "  --svg FILE.svg       実行の様子を図に描きます\n"
     "  --from S, --to S     時刻 S 秒から S 秒までの部分だけを図に描きます\n"
     "  --dir DIR            一時フォルダーの代わりに、新しいフォルダー DIR で実行します\n"
     "  --keep               実行に使ったフォルダーを消さずに残し、その場所を表示します\n"
     "  --max-frames N       実行するのは N フレームまでです（既定は 10000000）。それより\n"
     "                       多くのフレームが要るシナリオは、始める前にエラーにします\n"
     "  --lang CODE          メッセージの言語: {languages}（指定しなければシステムの言語）\n"
     "  --help               この説明を表示して終了します\n"},
    {"stand.max_frames_not_positive",
     "--max-frames には正の数を指定してください（「{value}」は使えません）。"},

    // The settings check: the severities, then the findings.
    {"check.severity.error", "エラー"},
    {"check.severity.warning", "警告"},
    {"check.severity.note", "備考"},
    {"check.colon_for_equals",
     "「{text}」は '=' の代わりに ':' で区切られているため、この行は無視されます。"
     "{key}={value} と書いてください。"},
    {"check.section_again",
     "[{section}] がもう一度出てきます（最初は {first} 行目）。読まれるのは最初の [{section}] "
     "だけなので、この見出しより下のキーは無視されます。キーを最初の [{section}] に移してくだ"
     "さい。"},
    {"check.seconds_for_milliseconds",
     "{key}={written} は {read}（ミリ秒）と読まれ、{seconds} 秒にはなりません。{key} の単位は"
     "ミリ秒です。{key}={milliseconds} と書いてください。"},
    {"check.more_findings.one",
     "この行から先にも、上の {shown} 件と同じ種類の指摘があと 1 件ありますが、一覧には載せて"
     "いません。"},
    {"check.more_findings.other",
     "この行から先にも、上の {shown} 件と同じ種類の指摘があと {count} 件ありますが、一覧には"
     "載せていません。"},
};

}  // namespace lang
