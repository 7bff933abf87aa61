// The Japanese messages: the English table's (english.h), name for name and
// in its order, with the same placeholders. How to write them is at the top
// of english.h.
#pragma once

#include "tools/lang/table.h"

namespace lang {

// A compile-time array pairing each dotted message key with its Japanese text; because it is an
// inline variable, every file that includes this header shares one definition. Adjacent string
// literals join into one message, so the multi-line usage texts carry their line breaks as "\n".
// Several entries are pieces that go inside others: stand.what.* terms fill {what}, stand.kind.*
// names fill {kind} and {mine}, and check.cab.* sentences fill {what} and {cab}. Keys ending in
// .one and .other give the wording for a count of one and for any other count.
inline constexpr Entry kJapanese[] = {
    // The language choice itself.
    {"lang.unknown",
     "--lang に指定された「{value}」という言語はありません。{choices} のどれかを指定してくだ"
     "さい。"},
    {"lang.no_value", "--lang の後に言語を指定してください（{choices} のどれか）。"},

    // What every tool may say.
    {"tool.out_of_memory",
     "メモリーが足りません。ほかのプログラムを閉じてから、もう一度試してください。"},
    {"tool.stopped",
     "報告できないエラーで止まりました。もう一度試してください。それでも止まるときは、実行した"
     "コマンドを添えて報告してください。"},

    // marovane-settings.
    {"settings.usage",
     "使い方: marovane-settings check [--quiet] [--codepage N] PATH\n"
     "            設定ファイルの誤りをすべて FILE:LINE: エラー|警告|備考: の形で示し、\n"
     "            モジュールが代わりにどう動くかと、どう書けばよいかを添えます。\n"
     "            終了コードは 0 が問題なし（備考のみ）、1 が警告あり、2 がエラーあり\n"
     "            またはファイルを読めないときです\n"
     "        marovane-settings report [--codepage N] PATH [CURRENT_FOLDER]\n"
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
     "--codepage N を付けると、コードページ N（日本語の Shift-JIS は 932、西欧語は 1252\n"
     "など）で保存されたファイルの文字を、入力したとおりに表示します。UTF-8 や UTF-16 の\n"
     "ファイルには要りません。指定しなければ、Windows では ANSI コードページを使い、それ以外\n"
     "では日本語・中国語・韓国語のロケールならその言語のコードページを使います。\n"
     "どのコマンドでも、--lang CODE でメッセージの言語を {languages} から選べます\n"
     "（指定しなければシステムの言語です）。\n"},
    {"settings.unknown_option",
     "{option} というオプションはありません（名前が '-' で始まるファイルは \"--\" の後に書いて"
     "ください）。"},
    {"settings.codepage.no_value",
     "--codepage の後にコードページの番号を指定してください（932 など）。"},
    {"settings.codepage.not_a_number",
     "--codepage {value} はコードページの番号ではありません。932（日本語の Shift-JIS）や 1252"
     "（西欧語）のように指定してください。"},
    {"settings.codepage.unknown",
     "コードページ {value} は、このシステムでは読めません。932（日本語の Shift-JIS）や 1252"
     "（西欧語）など、別のものを指定してください。"},
    // What a path names.
    {"settings.path.folder_without_module",
     "{path} には Marovane.dll も Marovane.ini もありません。モジュールのパスを指定してくだ"
     "さい（名前を変えた DLL は、その名前の .ini を読みます）。"},
    {"settings.path.folder_of_modules",
     "{path} には Marovane.dll も Marovane.ini もなく、設定ファイルのあるモジュールが複数あり"
     "ます。モジュールのパスを指定してください（名前を変えた DLL は、その名前の .ini を読み"
     "ます）。"},
    {"settings.path.not_a_target",
     "{path} は車両フォルダー、モジュール (.dll)、設定ファイル (.ini) のどれでもありません。"
     "このどれかを指定してください。"},
    {"settings.path.no_such_module",
     "{path} というモジュールはありません。パスを確かめてください（モジュールは列車が読み込む "
     "DLL で、設定ファイルはその横にあります）。"},
    {"settings.path.missing",
     "{file} はありません。モジュールは読み込まれるときに既定値でこのファイルを作ります。今す"
     "ぐ作るには `marovane-settings write {file}` を実行してください。"},
    {"settings.path.dangling_link",
     "{file} はどこにもつながっていないシンボリックリンクです（リンク先がないか、ループしてい"
     "ます）。モジュールはここから何も読みません。これを取り除き、モジュールに設定ファイルを"
     "用意してください。"},
    {"settings.path.folder",
     "{file} はフォルダーです。モジュールはここから何も読みません。これを取り除き、モジュール"
     "に設定ファイルを用意してください。"},
    {"settings.path.not_regular",
     "{file} は普通のファイルではありません（パイプ、デバイス、ソケットなど）。モジュールはこ"
     "こから何も読みません。これを取り除き、モジュールに設定ファイルを用意してください。"},
    // Reading a file as the module reads it.
    {"settings.read.cannot",
     "{file} を読めません: {why}。読み取りが許されたファイルか確かめてください。"},
    {"settings.read.changed",
     "{file} は確認している間に {tries} 回続けて変わりました（何度も保存し直されていません"
     "か）。保存が終わってから、もう一度確認してください。"},
    {"settings.read.module_read_nothing",
     "確認では {file} に設定が読めましたが、モジュール自身の読み込みでは何も得られませんでし"
     "た。このツールのメモリーが足りなくなった（ほかのプログラムを閉じて、もう一度試してくださ"
     "い）か、システムのプロファイル関数がこのパスのファイルを読めない（フォルダー名やファイル"
     "名が点や空白で終わっているなど）かのどちらかで、その場合モジュールはそれまでの値で動き"
     "ます。"},
    {"settings.read.not_cross_checked",
     "このファイルは {mib} MiB を超えていて、どの設定ファイルよりも大きいため、システムのプロ"
     "ファイル関数での読み込みとは照らし合わせていません。"},
    {"settings.read.otherwise",
     "システムのプロファイル関数は {key} を、書かれた {mine} ではなく {theirs} と読みます（値"
     "は数十文字までしか読まれません）。モジュールは {theirs} で動きます。{key}={mine} と、数だ"
     "けを書いてください。"},
    // report: the files read, each channel, each value and where it comes from.
    {"settings.report.current_file",
     "カレントフォルダーのファイル: {file}（先に読まれ、モジュールのファイルがキーごとに優先さ"
     "れます）"},
    {"settings.report.current_none",
     "カレントフォルダーのファイル: なし（{folder} に Marovane.ini はありません）"},
    {"settings.report.current_not_given",
     "カレントフォルダーのファイル: 調べていません（2 "
     "番目の引数にシミュレーターのカレントフォルダー"
     "を指定すると、そこの Marovane.ini を先に読みます）"},
    {"settings.report.current_not_a_folder",
     "{folder} はフォルダーではありません。シミュレーターのカレントフォルダーを指定してくだ"
     "さい。"},
    {"settings.report.settings_file", "設定ファイル: {file}"},
    {"settings.report.settings_file_missing",
     "設定ファイル: {file}（ありません。モジュールが読み込まれるときに、これらの値で作られま"
     "す）"},
    {"settings.report.channel_off", "{channel}: {description}"},
    {"settings.report.channel_on", "{channel}: オン、{description}"},
    {"settings.report.channel_steps_back", "{channel}: オン、{description}。{steps_back}"},
    {"settings.report.value_default", "{section}/{key} = {value}    （既定値）"},
    {"settings.report.value_from", "{section}/{key} = {value}    （{where}）"},
    // table: the head of the Markdown key table (its rows are the settings').
    {"settings.table.head",
     "| # | セクション | キー（モジュールが書く形） | 内容 | 既定値 |\n"
     "|---|---|---|---|---|"},
    // write: a new file of the defaults.
    {"settings.write.exists",
     "{file} はすでにあります。write はファイルを置き換えません。既定値で置き換えるには "
     "--force を付けてください。"},
    {"settings.write.names_a_folder",
     "{file} に書き込めません。区切り文字で終わるパスはフォルダーを指しますが、write が書くの"
     "はファイルです。ファイルの名前を指定してください。"},
    {"settings.write.no_folder", "{file} に書き込めません。そのフォルダーがありません。"},
    {"settings.write.not_a_folder",
     "{file} に書き込めません。{folder} はフォルダーではなくファイルです。"},
    {"settings.write.replaces_only.dangling_link",
     "{file} はどこにもつながっていないシンボリックリンクです（リンク先がないか、ループしてい"
     "ます）。write --force が置き換えるのは設定ファイル（普通のファイル）だけです。先にそこに"
     "あるものを取り除くか、別の名前を指定してください。"},
    {"settings.write.replaces_only.folder",
     "{file} はフォルダーです。write --force が置き換えるのは設定ファイル（普通のファイル）だけ"
     "です。先にそこにあるものを取り除くか、別の名前を指定してください。"},
    {"settings.write.replaces_only.not_regular",
     "{file} は普通のファイルではありません（パイプ、デバイス、ソケットなど）。write --force が"
     "置き換えるのは設定ファイル（普通のファイル）だけです。先にそこにあるものを取り除くか、"
     "別の名前を指定してください。"},
    {"settings.write.is_a_link",
     "{file} はシンボリックリンクです。write --force はリンクの先には書き込みません。リンク先"
     "のファイルのパスを指定するか、リンクを取り除いてください。"},
    {"settings.write.read_only",
     "{file} は読み取り専用です。write --force は読み取り専用のファイルを置き換えません。先に"
     "書き込めるようにしてください。"},
    {"settings.write.changed_meanwhile",
     "write の作業中に {file} が別のものに置き換えられたため、それには手を付けず、何も書き込"
     "みませんでした。そこにあるものを確かめてから、もう一度 write を実行してください。"},
    {"settings.write.cannot_replace", "{file} を置き換えられません: {why}"},
    {"settings.write.cannot_create", "{file} を作れません: {why}"},
    {"settings.write.not_read_back",
     "{file} を書き込みましたが、読み直すと既定値になっていません。"},
    // Why a file cannot be created, after "cannot create FILE: ".
    {"settings.write.name_too_long",
     "{bytes} バイトの名前は長すぎます。モジュールは先にこのファイルの横へ、十数バイト長い隠"
     "しファイルを書きますが、このシステムではその名前が使えません。短い名前にしてください。"},
    {"settings.write.disk_full",
     "ディスクがいっぱいです。空きを作ってから、もう一度試してください。"},
    {"settings.write.not_writable", "{why}。フォルダーに書き込めるか確かめてください。"},
    {"settings.write.unknown", "そこには設定を書き込めませんでした。"},
    {"settings.write.path_not_utf8", "パスが UTF-8 ではありません"},
    // What write --force could not keep of the file it replaced.
    {"settings.write.note", "marovane-settings: 備考: {note}"},
    {"settings.write.owner_lost",
     "{file} はほかのユーザーのファイルでしたが、所有者は実行したユーザーに変わりました。ファイ"
     "ルの所有者をほかのユーザーにできるのは、システムの管理者だけです。"},
    {"settings.write.group_lost",
     "{file} は実行したユーザーが属していないグループのものでしたが、そのユーザーのグループに"
     "変わりました。"},
    {"settings.write.set_id_dropped",
     "{file} には set-user-ID か set-group-ID のビットがありましたが、設定ファイルには要らない"
     "ため、新しいファイルにはどちらもありません。"},

    // The stand.
    {"stand.usage",
     "使い方: stand [OPTIONS] MODULE SCENARIO\n"
     "        stand [OPTIONS] --auto MODULE\n"
     "オプション:\n"
     "  --settings FILE.ini  FILE.ini の写しをモジュールの横に置き、設定ファイルにします\n"
     "  --auto               設定でオンになっているチャンネルの入力を、それぞれの範囲全体で\n"
     "                       動かしたあと、サンプリングのたびに変えます\n"
     "  --notches P B        --auto で使う列車の力行ノッチ数とブレーキノッチ数（指定しなけ\n"
     "                       れば 5 と 8）\n"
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
     "--max-frames には正の整数を指定してください（「{value}」は使えません）。"},
    // Its options.
    {"stand.option.needs_value", "{option} の後に値を指定してください。"},
    {"stand.option.needs_file_name",
     "{option} の後にファイル名を指定してください（空の名前は使えません）。"},
    {"stand.option.not_seconds",
     "{option} には時刻を秒単位で指定してください（「{value}」は使えません）。"},
    {"stand.option.unknown", "{option} というオプションはありません。"},
    {"stand.option.notches",
     "--notches には、列車の力行ノッチ数とブレーキノッチ数を 0 から {most} の 2 つの数で指定"
     "してください（--notches 5 8 など。「{value}」は使えません）。"},
    {"stand.option.notches_without_auto",
     "--notches は、--auto に列車のノッチ数を渡すためのものです。シナリオを使うときは、シナリ"
     "オ自身がハンドルを動かします。"},
    {"stand.option.from_after_to", "--from には --to より前の時刻を指定してください。"},
    // The run as a whole, and how it ended.
    {"stand.too_many_frames",
     "シナリオはこの行までで {limit} フレームを超えます。シナリオを分けて実行するか、--max-frame"
     "s で上限を上げてください。"},
    {"stand.no_such_settings_file", "{file} という設定ファイルはありません。"},
    {"stand.cannot_write_trace", "トレース {file} を書き込めません。"},
    {"stand.cannot_write_picture", "図 {file} を書き込めません。"},
    {"stand.stopped", "シグナルを受けて止まりました。"},
    {"stand.out_of_memory", "メモリーが足りません。シナリオを分けて実行してください。"},
    {"stand.kept", "実行に使ったフォルダーを {folder} に残しました。"},
    {"stand.passed", "{file} は合格です。"},
    {"stand.passed.auto", "実行は合格です。"},
    {"stand.note", "備考: {note}"},
    {"stand.unmet.after_frame", "時刻 {time} のフレームの後で、期待が満たされていません: {what}"},
    {"stand.unmet.before_any_frame", "フレームを実行する前に、期待が満たされていません: {what}"},
    {"stand.unmet.more",
     "この行から先にも、満たされない期待があと {count} 件ありますが、一覧には載せていません。"},
    {"stand.unmet.mark", "{line} 行目: {what}"},
    {"stand.auto.name", "スタンド自身のシナリオ"},
    {"stand.auto.heading", "{file}: すべてのチャンネルを範囲全体で動かしたとき"},
    {"stand.auto.heading_defaults", "既定値: すべてのチャンネルを範囲全体で動かしたとき"},
    // Reading a scenario.
    {"stand.scenario.cannot_read", "シナリオ {file} を読めません: {why}。"},
    {"stand.scenario.folder",
     "{file} はシナリオファイルではなく、フォルダーです。シナリオ（ステップを書いたテキスト"
     "ファイル）のパスを指定してください。"},
    {"stand.scenario.not_a_file",
     "{file} はシナリオファイルではありません。シナリオ（ステップを書いたテキストファイル）の"
     "パスを指定してください。"},
    {"stand.scenario.too_large",
     "{file} は {mib} MiB を超えています。スタンドが読めるシナリオは {mib} MiB までです。シナ"
     "リオを分けて実行してください。"},
    {"stand.scenario.too_many_steps",
     "シナリオはこの行までで {most} ステップを超え、スタンドが扱える数を超えました。シナリオを分"
     "けて実行してください。"},
    {"stand.scenario.too_much_held",
     "シナリオはこの行までで {mib} MiB を超えるメモリーを使い、スタンドが 1 つのシナリオに使える"
     "量を超えました。シナリオを分けて実行してください。"},
    {"stand.scenario.no_end", "このブロックには「end」の行がありません。"},
    // A line's words: {what} is a stand.what.* term, written with no space
    // beside a particle.
    {"stand.scenario.lacks", "「{line}」に{what}がありません。"},
    {"stand.scenario.expected_at_end", "「{line}」の最後に「{word}」が要ります。"},
    {"stand.scenario.expected_before", "「{line}」の「{next}」の前に「{word}」が要ります。"},
    {"stand.scenario.unexpected", "「{before}」の後に、余分な「{word}」があります。"},
    {"stand.scenario.not_a_number",
     "「{word}」は 32 ビットの数ではありません（{what}。10 進数か、0x に続く 16 進数で書きま"
     "す）。"},
    {"stand.scenario.not_a_time",
     "「{word}」は、ミリ秒を表す 32 ビットの数ではありません（{what}。時間はミリ秒単位の整数で、"
     "10 進数か、0x に続く 16 進数で書きます）。"},
    {"stand.scenario.not_a_time.meant",
     "「{word}」は、ミリ秒を表す 32 ビットの数ではありません（{what}。時間はミリ秒単位の整数で、"
     "10 進数か、0x に続く 16 進数で書きます）。{word} のつもりなら {ms} と書いてください。"},
    {"stand.scenario.no_such_slot",
     "スロット {slot} はありません。パネルのスロットは 0 から 255 です。"},
    {"stand.scenario.unknown_step", "「{word}」というステップはありません。"},
    {"stand.scenario.unknown_system", "「{word}」というシステムはありません（posix か windows）。"},
    {"stand.scenario.one_at", "1 つのステップに書ける「at」は 1 つだけです。"},
    {"stand.scenario.one_on", "1 つのステップに書ける「on」は 1 つだけです。"},
    {"stand.scenario.at_frames",
     "「at」は 1 つのステップを 1 つの時刻に実行します。「frames」は時刻を自分で決めるので、"
     "「at」とは一緒に使えません。"},
    {"stand.scenario.no_entry_point", "「{name}」というエントリーポイントはありません。"},
    {"stand.scenario.frames_step", "frames のフレームの間隔には正の数を指定してください。"},
    {"stand.scenario.ramp_ends", "ramps の終わりの時刻は、始まりの時刻より後にしてください。"},
    {"stand.scenario.unknown_settings_action",
     "「{word}」という settings の操作はありません（delete、directory、または end までのブロッ"
     "ク）。"},
    {"stand.scenario.trace_needs_slot", "「trace」にはスロットを 1 つ以上指定してください。"},
    {"stand.scenario.command_needs_field",
     "「expect command」には brake、power、reverser、constant のうち 1 つ以上を指定してくださ"
     "い。"},
    {"stand.scenario.unknown_command_field",
     "「{word}」というコマンドの項目はありません（brake、power、reverser、constant のどれか）。"},
    {"stand.scenario.unknown_file_expectation",
     "「{word}」というファイルの期待はありません（exists、missing、directory、holds、bytes の"
     "どれか）。"},
    {"stand.scenario.unknown_expectation",
     "「{word}」という期待はありません（slot、panel、command、version、file のどれか）。"},
    // The word a line lacks or has wrong.
    {"stand.what.step", "ステップ"},
    {"stand.what.system", "システム（posix か windows）"},
    {"stand.what.at_time", "ステップを実行する時刻"},
    {"stand.what.entry_point", "エントリーポイント"},
    {"stand.what.clock_time", "時刻"},
    {"stand.what.argument", "エントリーポイントの引数"},
    {"stand.what.frame_time", "フレームの時刻"},
    {"stand.what.first_time", "最初の時刻"},
    {"stand.what.last_time", "最後の時刻"},
    {"stand.what.frame_step", "フレームの間隔"},
    {"stand.what.slot", "パネルのスロット"},
    {"stand.what.fill_value", "埋める値"},
    {"stand.what.first_value", "最初の値"},
    {"stand.what.last_value", "最後の値"},
    {"stand.what.start_time", "始まりの時刻"},
    {"stand.what.end_time", "終わりの時刻"},
    {"stand.what.value", "値"},
    {"stand.what.expectation", "期待する内容（slot、panel、command、version、file のどれか）"},
    {"stand.what.expected_or_untouched", "期待する値か「untouched」"},
    {"stand.what.command_field", "コマンドの項目"},
    {"stand.what.field_value", "項目の値"},
    {"stand.what.version", "期待するバージョン"},
    {"stand.what.file", "ファイル名（settings、cwd-settings、またはモジュールの横のファイル）"},
    {"stand.what.file_state",
     "ファイルの状態（exists、missing、directory、holds、bytes のどれか）"},
    {"stand.what.section", "セクション"},
    {"stand.what.key", "キー"},
    {"stand.what.expected", "期待する値"},
    // The module file. {kind}, {mine}: one of stand.kind.*, which start
    // with a digit.
    {"stand.module.not_named_like_one",
     "{file} はモジュールの名前になっていません。名前は {ending} で終わる必要があります。"},
    {"stand.module.missing", "{file} というモジュールファイルはありません。"},
    {"stand.module.other_kind",
     "{file} は {kind} 用のモジュールで、このスタンドは {mine} 用のプログラムです。{kind} 用に"
     "作られたスタンドで実行してください。"},
    {"stand.module.cannot_load", "{file} を読み込めません: {why}。"},
    {"stand.module.load_failed", "LoadLibrary がエラー {code} で失敗しました"},
    {"stand.module.lacks_entry_points",
     "{file} はモジュールとして使えません。エントリーポイント {names} がありません。"},
    {"stand.kind.linux32", "32 ビット Linux"},
    {"stand.kind.linux64", "64 ビット Linux"},
    {"stand.kind.windows32", "32 ビット (x86) Windows"},
    {"stand.kind.windows64", "64 ビット (x64) Windows"},
    // The run.
    {"stand.run.never_reached",
     "時刻 {time} に達するフレームがなかったため、このステップは実行されませんでした。"},
    {"stand.run.no_frame_at",
     "時刻 {time} ちょうどのフレームがありませんでした（次のフレームは {next}）。"},
    {"stand.run.ran_no_frame", "シナリオはフレームを 1 つも実行しませんでした。"},
    {"stand.run.clock_back", "時刻が {from} から {to} に戻ります。"},
    {"stand.run.more_clock_backs", "時刻はほかにも {count} 回戻りますが、一覧には載せていません。"},
    {"stand.run.marks_stop",
     "古い値に戻る箇所の印は、{time} s より前にしか付けていません。そのフレームでモジュールはス"
     "ロット {slot} に {module} を書きましたが、モジュールが読んだ設定でモジュール自身のコードを"
     "並べて動かすと、{own} を書きました（モジュールのバージョンかシステムが違うか、スタンドが設"
     "定を追えなかったためです）。"},
    {"stand.run.marks_lost",
     "古い値に戻る箇所の印は、{time} s より前にしか付けていません。そこでスタンドは、モジュール"
     "のチャンネルがキューに入れた変化を追えなくなりました。"},
    // The run's folder.
    {"stand.folder.exists",
     "{folder} はすでにあります。--dir には、まだない新しいフォルダーを指定してください。"},
    {"stand.folder.cannot_make", "実行用のフォルダー {folder} を作れません: {why}。"},
    {"stand.folder.taken", "すでにあります"},
    // What an unmet expectation found, and files an expectation cannot read.
    {"stand.expect.slot", "スロット {slot} は {got} です（期待値は {want}）。"},
    {"stand.expect.slot_written",
     "スロット {slot} は {got} ですが、モジュールはここに書き込まないはずでした（元は {was}）。"},
    {"stand.expect.panel_written",
     "モジュールがスロット {slot} に {value} を書き込みました（元は {held}）。"},
    {"stand.expect.command", "コマンドの {field} は {got} です（期待値は {want}）。"},
    {"stand.expect.version", "バージョンは {got} です（期待値は {want}）。"},
    {"stand.expect.should_be_file.folder", "{file} はファイルのはずですが、フォルダーです。"},
    {"stand.expect.should_be_file.nothing", "{file} はファイルのはずですが、ありません。"},
    {"stand.expect.should_be_file.other",
     "{file} はファイルのはずですが、ファイルでもフォルダーでもありません。"},
    {"stand.expect.should_be_missing.file", "{file} はないはずですが、ファイルがあります。"},
    {"stand.expect.should_be_missing.folder", "{file} はないはずですが、フォルダーがあります。"},
    {"stand.expect.should_be_missing.other",
     "{file} はないはずですが、ファイルでもフォルダーでもないものがあります。"},
    {"stand.expect.should_be_folder.file", "{file} はフォルダーのはずですが、ファイルです。"},
    {"stand.expect.should_be_folder.nothing", "{file} はフォルダーのはずですが、ありません。"},
    {"stand.expect.should_be_folder.other",
     "{file} はフォルダーのはずですが、ファイルでもフォルダーでもありません。"},
    {"stand.expect.absent", "{file} はありません。"},
    {"stand.expect.key", "{file} の [{section}] {key} は {got} です（期待値は {want}）。"},
    {"stand.expect.key_missing",
     "{file} の [{section}] に {key} がありません（期待値は {want}）。"},
    // {got}, {want}: a line in 「」 or ファイルの終わり, with no space beside a
    // particle.
    {"stand.expect.bytes_differ",
     "{file} は {line} 行目が期待したバイト列と違います。{want}のところが{got}になっています。"},
    {"stand.expect.line_text", "「{text}」"},
    {"stand.expect.end_of_file", "ファイルの終わり"},
    {"stand.expect.not_regular",
     "{file} は普通のファイルではありません（フォルダー、パイプ、デバイスなど）。「expect file」"
     "のステップが読むのはファイルだけです。"},
    {"stand.expect.too_large",
     "{file} は {mib} MiB を超えていて、どの設定ファイルよりも大きいです。「expect file」のス"
     "テップが読むのは {mib} MiB までです。"},
    {"stand.expect.cannot_read", "「expect file」のステップで {file} を読めません: {why}。"},

    // The picture of a run.
    {"picture.no_channel_on",
     "オンのチャンネルがありません。どのチャンネルも、スロットの設定が 0 から 255 の範囲外で"
     "す。"},
    {"picture.no_frame", "この実行にはフレームがありません。"},
    {"picture.no_frame_in_window", "描く範囲にフレームがありません。"},
    {"picture.title.power_notch", "力行ノッチ: {description}"},
    {"picture.title.brake_notch", "ブレーキノッチ: {description}"},
    {"picture.title.first_relay", "第 1 リレー: {description}"},
    {"picture.title.second_relay", "第 2 リレー: {description}"},
    {"picture.legend.power_handle", "力行ハンドル (SetPower)"},
    {"picture.legend.brake_handle", "ブレーキハンドル (SetBrake)"},
    {"picture.legend.input", "スロット {slot}（入力）"},
    {"picture.legend.shown", "スロット {slot}（表示）"},
    {"picture.axis.notch", "ノッチ"},
    {"picture.axis.value", "値"},
    {"picture.axis.position", "位置"},
    {"picture.axis.time", "時刻（s）"},
    {"picture.doors.title",
     "ドア: モジュールがレバーサーの位置を返すのは、ドアが閉まっている間だけです"},
    {"picture.doors.legend", "ホストが渡したドアの状態 (DoorOpen, DoorClose)"},
    {"picture.doors.open", "開"},
    {"picture.doors.closed", "閉"},
    {"picture.reverser.title",
     "レバーサー: ホストが渡した位置と、モジュールが返す位置（ドアが開いている間は 0）"},
    {"picture.reverser.legend_handed", "レバーサー (SetReverser)"},
    {"picture.reverser.legend_returned", "モジュールが返した位置 (Elapse)"},
    {"picture.steps_back.legend", "古い値に戻った箇所"},
    {"picture.steps_back.at", "{time} s で古い値に戻ります"},
    {"picture.steps_back.times", "{from} s から {to} s の間に {count} 回、古い値に戻ります"},
    {"picture.clock_back", "時刻が戻る: {from} s \u2192 {to} s"},
    {"picture.clock_set_back.one", "ここで時刻が 1 回戻ります"},
    {"picture.clock_set_back.other", "ここで時刻が {count} 回戻ります"},
    {"picture.unmet.at", "{time} s で期待が満たされていません: {what}"},
    {"picture.unmet.before_any_frame", "フレームの前に期待が満たされていません: {what}"},
    {"picture.unmet.more.one", "ほかにも満たされない期待が 1 件あります（赤い線の位置）"},
    {"picture.unmet.more.other", "ほかにも満たされない期待が {count} 件あります（赤い線の位置）"},

    // Why a file cannot be read, after "FILE を読めません: ", without "。".
    {"file.missing", "ファイルがありません"},
    {"file.folder", "フォルダーです"},
    {"file.not_regular", "普通のファイルではありません（パイプ、デバイス、ソケットなど）"},
    {"file.path_not_utf8", "パスが UTF-8 ではありません"},
    {"file.error_number", "エラー {number}"},

    // The settings check. A finding, its severities and the count of those
    // not listed.
    {"check.finding", "{where}: {severity}: {message}"},
    {"check.severity.error", "エラー"},
    {"check.severity.warning", "警告"},
    {"check.severity.note", "備考"},
    {"check.more_findings.one",
     "この行から先にも、上の {shown} 件と同じ種類の指摘があと 1 件ありますが、一覧には載せて"
     "いません。"},
    {"check.more_findings.other",
     "この行から先にも、上の {shown} 件と同じ種類の指摘があと {count} 件ありますが、一覧には"
     "載せていません。"},
    // Clauses joined: each Japanese one is a sentence of its own.
    {"check.join.then", "{first}{then}"},
    {"check.join.because", "{what}{why}"},
    // Lists of names.
    {"check.list.and_pair", "{first} と {second}"},
    {"check.list.and_head", "{first}、{rest}"},
    // What each kind of setting holds, and what to write for a value the
    // check cannot tell.
    {"check.kind.slot", "パネルのスロット、0 から 255（それ以外: オフ）"},
    {"check.kind.keep", "保持数（-1: すべて保持）"},
    {"check.kind.delay", "遅延、ms"},
    {"check.kind.interval", "サンプリング間隔、ms（0 以下: 毎フレーム）"},
    {"check.whole_number.slot",
     "パネルのスロットを 0 から 255 の整数で書いてください（それ以外はオフ。既定値は "
     "{default}）。"},
    {"check.whole_number.keep",
     "保持数を整数で書いてください（-1 ですべて保持。既定値は {default}）。"},
    {"check.whole_number.delay", "遅延を ms 単位の整数で書いてください（既定値は {default}）。"},
    {"check.whole_number.interval",
     "サンプリング間隔を ms 単位の整数で書いてください（0 以下で毎フレーム。既定値は "
     "{default}）。"},
    {"check.write", "{fix} と書いてください。"},
    // Lines.
    {"check.before_first_section.unknown_key",
     "「{line}」は最初のセクションより前にあるため、無視されます。消すか、本来のセクションの下"
     "に移してください。"},
    {"check.before_first_section.known_key",
     "「{line}」は最初のセクションより前にあるため、無視されます。このキーを読むセクション（"
     "{sections}）の下に移してください。"},
    {"check.setting_after_header",
     "']' より後の文字は無視されるため、「{text}」は読まれません。見出しの下に、別の行として"
     "書いてください。"},
    {"check.text_after_header",
     "']' より後の文字（「{text}」）は読まれませんが、動作には影響しません。メモは ';' で始ま"
     "る別の行に書くとわかりやすくなります。"},
    {"check.section_again",
     "[{section}] がもう一度出てきます（最初は {first} 行目）。読まれるのは最初の [{section}] "
     "だけなので、この見出しより下のキーは無視されます。キーを最初の [{section}] に移してくだ"
     "さい。"},
    {"check.unknown_section",
     "不明なセクション [{name}] のキーは無視されます（モジュールが読むのは {sections} です）。"},
    {"check.unknown_section.near",
     "不明なセクション [{name}] のキーは無視されます（モジュールが読むのは {sections} です）。"
     "[{nearest}] のつもりでしょうか。"},
    {"check.unknown_section.near_read",
     "不明なセクション [{name}] のキーは無視されます（モジュールが読むのは {sections} です）。"
     "[{nearest}] のつもりでしょうか。[{nearest}] は {line} 行目にすでにあり、読まれるのは最初"
     "のものだけです。これらのキーはそちらに移してください。"},
    {"check.header_without_bracket.fix",
     "「{line}」には閉じる ']' がないため、セクション見出しになりません。下の行は、モジュールが"
     "読むどのセクションにも入らないままです。{fix} と書いてください。"},
    {"check.header_without_bracket.no_fix",
     "「{line}」には閉じる ']' がないため、セクション見出しになりません。下の行は、モジュールが"
     "読むどのセクションにも入らないままです。{whole} と書いても、モジュールが読むセクションで"
     "はありません。"},
    {"check.header_without_bracket.in_section_fix",
     "「{line}」には閉じる ']' がないため、セクション見出しになりません。下の行は [{section}] "
     "に入ったままです。{fix} と書いてください。"},
    {"check.header_without_bracket.in_section_no_fix",
     "「{line}」には閉じる ']' がないため、セクション見出しになりません。下の行は [{section}] "
     "に入ったままです。{whole} と書いても、モジュールが読むセクションではありません。"},
    {"check.key_again",
     "{key} が [{section}] にもう一度出てきます（最初は {first} 行目）。読まれるのは最初のもの"
     "だけです。この行を消すか、最初の行を直してください。"},
    {"check.read_in_wrong_section",
     "{key} はここでは [{meant}] ではなく [{section}] のキーとして読まれます（{header} 行目の"
     "見出しに ']' がありません）。"},
    {"check.key_of_other_sections",
     "{key} は [{section}] では読まれないため、無視されます。{sections} に書くキーです。"},
    {"check.key_of_other_sections.below_broken_header",
     "{key} は [{section}] では読まれないため、無視されます。{sections} に書くキーです（"
     "{header} 行目の見出しに ']' がありません）。"},
    // A key line with something else than '=' between key and value.
    {"check.sign.colon",
     "「{line}」は '=' の代わりに ':' を使っているため、モジュールは行全体を知らないキーとみな"
     "して無視します。"},
    {"check.sign.full_width_colon",
     "「{line}」は '=' の代わりに全角の '\uFF1A' を使っているため、モジュールは行全体を知らな"
     "いキーとみなして無視します。"},
    {"check.sign.full_width_equals",
     "「{line}」は半角の '=' の代わりに全角の '\uFF1D' を使っているため、モジュールは行全体を"
     "知らないキーとみなして無視します。"},
    {"check.sign.blank",
     "「{line}」には {key} と値の間に '=' がないため、モジュールは行全体を知らないキーとみなし"
     "て無視します。"},
    {"check.sign.belongs_elsewhere",
     "また、{key} は [{section}] では読まれません。{sections} に書くキーです。"},
    {"check.sign.write_key", "{key}= に続けて値を書いてください。"},
    {"check.unknown_key",
     "[{section}] の不明なキー「{name}」は無視されます。[{section}] のキーは {keys} です。"},
    {"check.unknown_key.near",
     "[{section}] の不明なキー「{name}」は無視されます。{nearest} のつもりでしょうか。"},
    {"check.unknown_key.near_fix",
     "[{section}] の不明なキー「{name}」は無視されます。{nearest} のつもりなら、{fix} と書いて"
     "ください。"},
    {"check.unknown_key.near_read",
     "[{section}] の不明なキー「{name}」は無視されます。{nearest} のつもりでしょうか。"
     "{nearest} は {line} 行目にすでにあり、読まれるのは最初のものだけです。"},
    {"check.bytes_not_utf8",
     "UTF-8 でないバイトは、<0x82> のように番号で示しています。ファイルをコードページで保存し"
     "た場合は、それを指定すると入力した文字で表示できます（日本語の Shift-JIS なら "
     "marovane-settings check --codepage 932、西欧語なら 1252）。"},
    {"check.utf8_mark.hides_section",
     "ファイルが UTF-8 のバイト順マーク（BOM）で始まっていて、Windows はこれをこの行の一部と"
     "して読みます。そのため [{section}] はここで見出しにならず、Windows ではモジュールがその"
     "キーを一つも読まずに、それまでの値（既定値）で動きます（Wine は BOM を読み飛ばすので、キ"
     "ーは読まれます）。ファイルを ANSI か UTF-16 LE で保存し直してください（メモ帳なら「名前"
     "を付けて保存」の「文字コード」で選べます）。"},
    {"check.utf8_mark.line_1",
     "ファイルが UTF-8 のバイト順マーク（BOM）で始まっていて、Windows はこれを 1 行目の一部と"
     "して読みます（Wine は読み飛ばします）。ここでは影響はありませんが、1 行目にセクション見"
     "出しがあると、Windows ではそれが見出しになりません。ファイルを ANSI か UTF-16 LE で保存"
     "し直してください（メモ帳なら「名前を付けて保存」の「文字コード」で選べます）。"},
    // Values: what the module reads, then why, then what to write.
    {"check.no_value", "{key} に値がないため、それまでの値（{held}）のままです。"},
    {"check.no_equals", "{key} に '=' がないため、それまでの値（{held}）のままです。"},
    {"check.equals_too_many",
     "'=' が一つ多すぎます。値が '=' で始まるため、{key}={written} は {reads} と読まれます。"},
    {"check.no_number", "{key}={written} には数がないため、0 と読まれます。"},
    {"check.wrapped",
     "{number} は 32 ビットに収まらないため、{key} は {reads} と読まれます。-2147483648 から "
     "2147483647 までの数を書いてください。"},
    {"check.too_large",
     "{key}={written} は {reads} と読まれます。この値は、モジュールが扱える範囲（最大 "
     "2147483647）を超えています。"},
    {"check.too_large.time",
     "{key}={written} は {reads} と読まれます。この値は、モジュールが扱える範囲（最大 "
     "2147483647 ms、約 24.8 日）を超えています。"},
    {"check.text_after_number",
     "数の後の文字は無視されるため、{key}={written} は {reads} と読まれます。"},
    {"check.if_meant_else",
     "{reads} のつもりなら {fix} と書いてください。そうでなければ、{otherwise}"},
    {"check.misread.not_meant", "{key}={written} は {reads} と読まれ、{meant} にはなりません。"},
    {"check.misread.read", "{key}={written} は {reads} と読まれます。"},
    {"check.misread.unit_not_meant",
     "{key}={written} は {reads}（ミリ秒）と読まれ、{meant} にはなりません。"},
    {"check.misread.unit_read", "{key}={written} は {reads}（ミリ秒）と読まれます。"},
    {"check.misread.upper_hex", "16 進数の x は小文字で書く必要があります。"},
    {"check.misread.full_width", "数字が全角になっています。モジュールは全角の数字を読みません。"},
    {"check.misread.look_alike",
     "モジュールは英字の {letter} を数字とみなさず、そこで読み取りをやめます。"},
    {"check.misread.separator.sign", "読み取りは '{sign}' で止まります。"},
    {"check.misread.separator.space", "読み取りは空白で止まります。"},
    {"check.misread.separator.apostrophe", "読み取りはアポストロフィ（'）で止まります。"},
    {"check.misread.separator.no_break_space",
     "読み取りはノーブレークスペース {sign} で止まります。"},
    {"check.misread.separator.thin_space", "読み取りは細いスペース {sign} で止まります。"},
    {"check.misread.decimal_comma",
     "モジュールは整数しか読まず、読み取りは '{sign}' で止まります。"},
    {"check.misread.fraction", "モジュールは整数しか読まず、'{sign}' より後を切り捨てます。"},
    {"check.misread.exponent", "モジュールが読むのは指数のない整数だけです。"},
    {"check.misread.wide_sign", "全角の '{sign}' は、モジュールが読む記号ではありません。"},
    {"check.misread.unit", "{key} の単位はミリ秒です。"},
    {"check.flaw.negative_delay", "負の遅延は 0 と同じです。{fix} と書いてください。"},
    {"check.flaw.no_slot",
     "{meant} もパネルのスロット（0 から 255）ではありません。スロットを書いてください。"},
    {"check.flaw.shorter_than_frame",
     "{meant} ms は 1 フレーム（約 {frame} ms）より短い値です。0（なし）か、{frame} 以上の値を書い"
     "てください。"},
    {"check.flaw.keeps_all",
     "負の数ではすべての変化を残すため、列車が走っている間、キューが伸び続けます。0 以上の数"
     "を書いてください。"},
    {"check.as_meant.unit",
     "{key}={written} は意図どおり {reads} と読まれますが、単位は書く必要がありません。{key} "
     "は常にミリ秒です。"},
    {"check.as_meant.point",
     "{key}={written} は意図どおり {reads} と読まれますが、'.' は要りません。"},
    {"check.as_meant.note",
     "数の後の文字も値の一部です（設定ファイルにコメントはありません）。{key} が {reads} と読まれ"
     "るのは、そこで読み取りが止まるからにすぎません。メモは別の行に書いてください。"},
    {"check.as_meant.note_fix",
     "数の後の文字も値の一部です（設定ファイルにコメントはありません）。{key} が {reads} と読まれ"
     "るのは、そこで読み取りが止まるからにすぎません。{fix} "
     "と書き、メモは別の行に書いてください。"},
    {"check.shorter_than_frame",
     "{key} {value} は 1 フレーム（約 {frame} ms）より短い値です。{key} の単位はミリ秒です。"
     "{value} s のつもりなら {fix} と書いてください。"},
    {"check.shorter_than_frame.as_meant",
     "{key} {value} ms は 1 フレーム（約 {frame} ms）より短い値です。{key} は常にミリ秒です。0"
     "（なし）か、{frame} 以上の値を書いてください。"},
    // The channels: their names and sources, written with no space before
    // a particle ("{channel}の"), and what each does.
    {"check.channel.power_notch", "力行ノッチ"},
    {"check.channel.brake_notch", "ブレーキノッチ"},
    {"check.channel.first_relay", "第 1 リレー"},
    {"check.channel.second_relay", "第 2 リレー"},
    {"check.handle.power", "力行ハンドル"},
    {"check.handle.brake", "ブレーキハンドル"},
    {"check.slot", "スロット {slot}"},
    {"check.channel_on", "{from} → スロット {output}: {lag} s 遅れて表示、{step} ms ごとに更新"},
    {"check.channel_on.every_frame",
     "{from} → スロット {output}: {lag} s 遅れて表示、毎フレーム更新"},
    {"check.channel_off.one",
     "オフ: {key} {value} はパネルのスロット（0 から 255）を指していません"},
    {"check.channel_off.two",
     "オフ: {key} {value} と {other} {other_value} はパネルのスロット（0 から 255）を指していま"
     "せん"},
    {"check.relay_half_off",
     "{channel}はオフです。{good} {good_value} はパネルのスロット（0 から 255）を指しています"
     "が、{bad} {bad_value} は指していません。{bad}=N とスロットを書くか、オフのままにするなら "
     "{good}=999 にしてください。"},
    {"check.slot_outside",
     "{key} {value} は 0 から 255 の範囲外なので、{channel}はオフです。0 から 255 のスロットを"
     "書くか、わざとオフにするなら {fix} と書いてください。"},
    {"check.copies_onto_itself",
     "{channel}は、スロット {slot} の値を同じスロット {slot} に写します。サンプリングのたびに、"
     "遅らせた自分の出力を読み直すことになります。そのつもりでなければ、{key} に別のスロットを指"
     "定してください。"},
    {"check.negative_delay",
     "{key} {value} は負の値です。時刻が進んでいる間は 0 と同じに扱われます。{fix} と書いてくだ"
     "さい。"},
    {"check.interval_longer",
     "{interval} {interval_value} は {delay} {delay_value} より長い値です。{channel}は {step} ms "
     "ごとにしか更新されないため、変化は {lag_min} から {lag_max} s 遅れて表示され、その遅れは"
     "遅延よりも更新の間隔から来ています。{interval} を短くすると滑らかになります。"},
    {"check.interval_longer.advised",
     "{interval} {interval_value} は {delay} {delay_value} より長い値です。{channel}は {step} ms "
     "ごとにしか更新されないため、変化は {lag_min} から {lag_max} s 遅れて表示され、その遅れは"
     "遅延よりも更新の間隔から来ています。{interval} を短くすると滑らかになります。{fix} と書く"
     "か、それより短くしてください。"},
    {"check.keeps_all",
     "{key} {value} はすべての変化を残すため、列車が走っている間、{channel}のキューが伸び続け"
     "ます。キューを短く保つには {fix} と書いてください。"},
    {"check.off_because", "{finding}（{channel}は、今は {line} 行目のためにオフになっています）"},
    {"check.same_output_slot",
     "{first}と{later}が、どちらもスロット {slot} に書き込みます。{later}のほうが後に動くため、"
     "毎フレーム{later}の値が残ります。どちらかに別のスロットを指定してください。"},
    {"check.every_channel_off",
     "すべてのチャンネルがオフです（{notch_slots}、{relay_slots} の組のどれも、パネルのスロッ"
     "ト（0 から 255）を指していません）。そのため、モジュールはパネルに何も書きません。どれか"
     "にスロットを指定すると、そのチャンネルがオンになります。"},
    // What the cab shows of a channel that steps back or skips: {what} ends
    // as a sentence does, without its "。".
    {"check.cab.value.back_one", "1 フレームだけ古い値に戻ります"},
    {"check.cab.value.back_many", "最大 {frames} フレームの間、古い値に戻ります"},
    {"check.cab.value.back_one_skips",
     "1 フレームだけ古い値に戻り、一部の値は表示されないまま飛ばされます"},
    {"check.cab.value.back_many_skips",
     "最大 {frames} フレームの間、古い値に戻り、一部の値は表示されないまま飛ばされます"},
    {"check.cab.value.skips", "一部の値を表示しないまま飛ばします"},
    {"check.cab.value.every", "スロット {slot} が変わり続けている間、約 {period} ごとに、{what}"},
    {"check.cab.value.in_a_row",
     "スロット {slot} がしばらく変わらずにいたあと、1 サンプリング（{apart} ms）おきに "
     "{count} 回続けて変わると、{what}"},
    {"check.cab.notch.back_one", "1 フレームだけ古いノッチに戻ります"},
    {"check.cab.notch.back_many", "最大 {frames} フレームの間、古いノッチに戻ります"},
    {"check.cab.notch.back_one_skips",
     "1 フレームだけ古いノッチに戻り、一部のノッチは表示されないまま飛ばされます"},
    {"check.cab.notch.back_many_skips",
     "最大 {frames} フレームの間、古いノッチに戻り、一部のノッチは表示されないまま飛ばされます"},
    {"check.cab.notch.skips", "一部のノッチを表示しないまま飛ばします"},
    {"check.cab.notch.every", "{handle}が動き続けている間、約 {period} ごとに、{what}"},
    {"check.cab.notch.in_a_row",
     "{handle}をしばらく動かさずにおいたあと、1 サンプリング（{apart} ms）おきに {count} 回続け"
     "て動かすと、{what}"},
    {"check.step_back", "{channel}のスロット {slot} は、{cab}。"},
    {"check.step_back.write", "{fix} と書いてください（すべての変化を残すなら -1）。"},
    {"check.step_back.write_all", "すべての変化を残すには {fix} と書いてください。"},
    {"check.step_back.add",
     "[{section}] に {key} を加え、{line} としてください（すべての変化を残すなら -1）。"},
    {"check.step_back.add_all",
     "すべての変化を残すには、[{section}] に {key} を加え、{line} としてください。"},
    {"check.step_back.or_delay",
     "{keep} のままでも、Delay を {delay} にすれば同じように防げます。"},
    {"check.step_back.or_interval",
     "{keep} のままでも、Interval を {interval} にすれば同じように防げます。"},
    {"check.step_back.report", "スロット {slot} は、{cab}（{fix} にすると起きません）。"},

    // The preview page (web/).
    {"page.title", "Marovane {version}: 設定をその場で試す"},
    {"page.heading", "Marovane プレビュー"},
    {"page.tagline",
     "バージョン {version}: モジュール自身のコードがこのページの中で動いています。データはこのコ"
     "ンピューターの外に出ません。"},
    {"page.language", "言語"},
    {"page.settings_file", "設定ファイル"},
    {"page.drop", "Marovane.ini をここにドロップするか、ファイルを選んでください。"},
    {"page.file_label", "読み込む設定ファイル"},
    {"page.defaults", "既定値から始める"},
    {"page.save_new", "新しい Marovane.ini を保存"},
    {"page.save_file", "変更を加えた {file} を保存"},
    {"page.saves_new",
     "保存すると、これらの値で新しい Marovane.ini を、モジュールが作るのと同じ形でダウンロードし"
     "ます。ファイルはブラウザーのダウンロード用フォルダーに入るので、Marovane.dll と同じフォルダー"
     "に移してください（そこにある Marovane.ini と置き換えます）。"},
    {"page.saves_file",
     "保存すると、元のファイルのうち変えた数値だけを書き換えてダウンロードします。数値の後のメモ、"
     "コメント、ほかの行、行の順序、改行コード、文字コードはそのままです。ファイルはブラウザーの"
     "ダウンロード用フォルダーに入るので（同じ名前のファイルがあると名前が変わります）、元の名前"
     "に戻してモジュールの DLL と同じフォルダーに移し、古いファイルと置き換えてください。"},
    {"page.showing_example",
     "作例 {file}（力行ノッチとブレーキノッチの表示）を表示しています。自分のファイルをドロップ"
     "するか、既定値から始めてください。"},
    {"page.showing_file", "{file} を表示しています。"},
    {"page.showing_defaults",
     "既定値を表示しています。スロットを指定するまで、どのチャンネルもオフです。"},
    {"page.example_name", "作例 power-and-brake の Marovane.ini"},
    {"page.defaults_name", "既定値"},
    {"page.change", "[{section}] {key} {from} → {to}"},
    {"page.changes.one", "{showing}変えた値が 1 つあります: {change}。"},
    {"page.changes.other", "{showing}変えた値が {count} 個あります: {changes}。"},
    {"page.changes.one_not_saved",
     "{showing}変えた値が 1 つあります: {change}。まだ保存していません。"},
    {"page.changes.other_not_saved",
     "{showing}変えた値が {count} 個あります: {changes}。まだ保存していません。"},
    {"page.changed_heading.one", "{name}（変更 1 件）"},
    {"page.changed_heading.other", "{name}（変更 {count} 件）"},
    {"page.bytes", "{count} バイト"},
    {"page.bytes_mib", "{count} バイト（{mib} MiB）"},
    {"page.bytes_over_mib", "{count} バイト（{mib} MiB 強）"},
    {"page.bytes_under_mib", "{count} バイト（{mib} MiB 弱）"},
    {"page.too_large",
     "{file} は {size}あります。このページで読み込める設定ファイルは "
     "{limit}までです（設定ファイルは普通、数百バイトです）。何も読み込んでいません。表示は「{"
     "showing}」のままです。"},
    {"page.save_too_large",
     "{file} を保存しませんでした。変更を加えると {size}になり、このページで読み直せる "
     "{limit}を超えてしまいます。モジュールが読まない行を消してから、もう一度保存してくだ"
     "さい。"},
    {"page.cannot_read",
     "{file} を読み込めません（{why}）。何も読み込んでいません。表示は「{showing}」のままです。"
     "読み込むには、もう一度ファイルを選んでください。"},
    {"page.read_why.gone", "選んだ場所にもうありません"},
    {"page.read_why.changed", "選んだ後に変更されたか、読み取りが許されなくなりました"},
    {"page.module_stopped", "モジュールが止まりました（{why}）。今の値で起動し直しています。"},
    {"page.module_restarted", "今の値でモジュールを起動し直しました。"},
    {"page.cannot_restart",
     "モジュールを起動し直せません: {why}。ページを読み込み直してください。"},
    {"page.dismiss", "閉じる"},
    {"page.timing", "{frames} フレームを {ms} ms で実行・描画しました"},
    {"page.unit.ms", "ms"},
    {"page.unit.s", "s"},
    {"page.less", "{key} を {step} 減らす"},
    {"page.more", "{key} を {step} 増やす"},
    {"page.steps_help",
     "値の横の − と +、または入力欄で上下の矢印キーを押すと、値が 1 ずつ（遅延とサンプリ"
     "ング間隔は 10 ms ずつ）変わります。Shift を押しながら矢印キーを押すと、その 10 倍ずつ変"
     "わります。"},
    {"page.help.slot",
     "{kind}。既定値の 999 のように、スロットが一つでもオフならチャンネル全体がオフになります。"},
    {"page.help.keep",
     "{kind}。チャンネルのキューに残す、サンプリングした変化の数です。これを超えると、表示する"
     "時刻を過ぎたものから古い順に捨てます。数によっては、運転台の表示が 1 フレームだけ古い値"
     "に戻ります（図では ▼ で示します）。"},
    {"page.help.delay", "{kind}。変化が表示されるまでの遅れです。"},
    {"page.help.interval", "{kind}。入力元を読み取る間隔です。"},
    {"page.help.slider",
     "{help}スライダーは {max} ms まで動かせます。入力欄にはどんな値でも書けます。"},
    {"page.slider_label", "{section} {key}（ミリ秒）"},
    {"page.reads.empty", "空欄です。モジュールはそれまでの値 {value} のままです。"},
    {"page.reads.nothing", "数がないため、モジュールは 0 と読みます。"},
    {"page.reads.wrapped", "32 ビットを超えるため、モジュールは {value} と読みます。"},
    {"page.reads.other", "モジュールは {value} と読みます。"},
    {"page.reads.slot_off", "0 から 255 の範囲外なので、このチャンネルはオフです。"},
    {"page.driving", "運転操作と運転台の動き"},
    {"page.run_length", "実行時間"},
    {"page.run_help", "シミュレーターの時刻で 1 から {longest} 秒、{period} ms ごとに 1 フレーム"},
    {"page.run.not_number", "秒数ではないため、{seconds} s 実行します。"},
    {"page.run.longest", "最長の {seconds} s 実行します。"},
    {"page.run.shortest", "最短の {seconds} s 実行します。"},
    {"page.power_notches", "力行ノッチ"},
    {"page.brake_notches", "ブレーキノッチ"},
    {"page.notches_help",
     "ノッチは「秒=ノッチ」の組を並べて書きます。各ノッチは次の組まで保たれます（例: 2=1 "
     "4.5=3）。"},
    {"page.step_unread", "「{part}」を読めません。2=1 のように「秒=ノッチ」の形で書いてください。"},
    {"page.notch_beyond",
     "ノッチ {notch} は 32 ビットを超えています。このような値を出すハンドルはありません。"},
    {"page.more_problems.one", "ほかにも 1 個の組を読み飛ばしています。"},
    {"page.more_problems.other", "ほかにも {count} 個の組を読み飛ばしています。"},
    {"page.no_relay",
     "オンのリレーがありません。リレーの InputIndex と OutputIndex に 0 から 255 のスロットを"
     "指定すると、ここでその入力の形を決められます。"},
    {"page.input_slot", "入力スロット {slot}"},
    {"page.input.one", "{input}（{channel}が読みます）"},
    {"page.input.shared", "{input}（{first}と{second}が読みます。両方に共通の入力です）"},
    {"page.input.written",
     "{input}（{channel}が読みます。{writer}が書き込むスロットなので、リレーはその値に従います）"},
    {"page.input.written_shared",
     "{input}（{first}と{second}が読みます。{writer}が書き込むスロットなので、両方ともその値に従い"
     "ます）"},
    {"page.shape", "変化の形"},
    {"page.shape.ramp", "直線"},
    {"page.shape.steps", "階段"},
    {"page.step_count", "段数"},
    {"page.value_from", "始めの値"},
    {"page.value_to", "終わりの値"},
    {"page.time_from", "開始時刻"},
    {"page.time_to", "終了時刻"},
    {"page.shape_reads.nothing", "数がないため、0 と読みます。"},
    {"page.shape_reads.wrapped", "32 ビットを超えるため、{value} と読みます。"},
    {"page.shape_reads.other", "{value} と読みます。"},
    {"page.time_not_number", "時刻が秒数になっていません。"},
    {"page.window", "表示範囲"},
    {"page.whole", "全体を表示"},
    {"page.zoom_in", "拡大"},
    {"page.zoom_out", "縮小"},
    {"page.window_help",
     "拡大・縮小しても、範囲の中央は変わりません。図をクリックすると、その時刻が範囲の中央に"
     "なります。"},
    // A channel said in a row of others ends as a sentence does.
    {"page.channel", "{channel}: {words}"},
    {"page.channel.said", "{channel}: {words}。"},
    {"page.channel.said_foresight", "{channel}: {words}。{foresight}"},
    {"page.picture_label", "{heading}、{from}-{to} s: {words}"},
    {"page.picture_title", "{heading}: {words}"},
    {"page.values_now", "今の値について:"},
    {"page.finding", "{severity}: {message}"},
    {"page.clean", "{file}: エラーも警告もありません"},
};

}  // namespace lang
