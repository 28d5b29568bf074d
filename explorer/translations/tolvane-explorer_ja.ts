<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ExplorerWindow</name>
    <message>
        <location filename="../FileActions.cpp" line="+55"/>
        <source>There is no such file.</source>
        <translation>そのファイルはありません。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A folder on the way to the file does not exist.</source>
        <translation>ファイルまでの途中のフォルダーがありません。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Too many files are open; close some and try again.</source>
        <translation>開いているファイルが多すぎます。いくつか閉じてからやり直してください。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file may not be read, or it is no regular file.</source>
        <translation>ファイルを読む許可がないか、普通のファイルではありません。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Something in the file is not a whole number; tolvane-cli check names its line.</source>
        <translation>ファイルに整数でないものがあります。tolvane-cli check でその行がわかります。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file could not be read.</source>
        <translation>ファイルを読めませんでした。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>An entry threshold is negative; thresholds are levels 0 to 100.</source>
        <translation>参加しきい値が負です。しきい値は 0 から 100 の水準です。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The file could not be used.</source>
        <translation>ファイルを使えませんでした。</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Another program has locked the file while it writes to it; try again when it is done.</source>
        <translation>ほかのプログラムが書き込み中のためファイルをロックしています。書き込みが終わってからやり直してください。</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>A folder has that name. Choose a file name.</source>
        <translation>その名前はフォルダーです。ファイルの名前を選んでください。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>That name belongs to a pipe, a device or another special file, which is left as it is. Choose the name of an ordinary file.</source>
        <translation>その名前はパイプ、デバイスなどの特殊なファイルのもので、そのままにしました。普通のファイルの名前を選んでください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>That name is a link to a file that does not exist; nothing is written through it. Choose another name.</source>
        <translation>その名前は存在しないファイルへのリンクです。リンクを通して書き込むことはしません。別の名前を選んでください。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A file of that name is there already and was left as it is.</source>
        <translation>その名前のファイルがすでにあり、そのままにしました。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Another program made a file of that name while it was written; that file was left as it is.</source>
        <translation>書き込みの間にほかのプログラムがその名前のファイルを作りました。そのファイルはそのままにしました。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The folder&apos;s name is too long.</source>
        <translation>フォルダーの名前が長すぎます。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The folder cannot be written to, or does not exist.</source>
        <translation>フォルダーに書き込めないか、フォルダーがありません。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Writing failed (the disk may be full); any earlier file of that name is unchanged.</source>
        <translation>書き込みに失敗しました (ディスクがいっぱいかもしれません)。その名前の元のファイルは変わっていません。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cannot write %1.</source>
        <translation>%1 に書き込めません。</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Link</source>
        <translation>リンク</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 file</source>
        <translation>%1 ファイル</translation>
    </message>
</context>
<context>
    <name>NumberControl</name>
    <message>
        <location filename="../NumberControl.cpp" line="+190"/>
        <source>&quot;%1&quot; is not a number from %2 to %3; the value stays %4.</source>
        <translation>「%1」は %2 から %3 までの数ではありません。値は %4 のままです。</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::AnswerHistogram</name>
    <message>
        <location filename="../ClassPictures.cpp" line="+38"/>
        <source>never</source>
        <translation>なし</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::ClassNetworkView</name>
    <message>
        <location line="+22"/>
        <source>The class&apos;s network</source>
        <translation>クラスのネットワーク</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::ClassWindow</name>
    <message>
        <location filename="../ClassWindow.cpp" line="+47"/>
        <source>Class</source>
        <translation>クラス</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The class&apos;s address</source>
        <translation>クラスのアドレス</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>QR code of the class&apos;s address</source>
        <translation>クラスのアドレスのQRコード</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>or open %1 and type the code %2</source>
        <translation>または %1 を開いて、コード %2 を入力</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The class&apos;s short address and code</source>
        <translation>クラスの短いアドレスとコード</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Students who answered</source>
        <translation>回答した生徒</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+107"/>
        <source>Lock joining</source>
        <translation>参加を締め切る</translation>
    </message>
    <message>
        <location line="-106"/>
        <source>No new phone joins while locked; the students in can still change their answers.</source>
        <translation>締め切っている間は新しいスマートフォンは参加できません。参加済みの人は答えを変えられます。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Students…</source>
        <translation>参加者…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Who joined, by number, with their answers: one you do not know of can be removed.</source>
        <translation>参加した人を番号順に、答えとともに表示します。知らない参加者は外せます。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Open the address on a phone, or scan the code. Answers can be changed until the question is closed.</source>
        <translation>スマートフォンでアドレスを開くか、コードを読み取ってください。質問を締め切るまで答えを変えられます。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Close the question</source>
        <translation>質問を締め切る</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Entry thresholds (%)</source>
        <translation>参加のしきい値（％）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exit thresholds (%)</source>
        <translation>やめるしきい値（％）</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Run from the clicked</source>
        <translation>選んだ人から始める</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+201"/>
        <source>Click the students to start from.</source>
        <translation>始める生徒をクリックしてください。</translation>
    </message>
    <message>
        <location line="-196"/>
        <source>Open on your phone:</source>
        <translation>スマートフォンで開いてください：</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>%1 answered (%2 joined)</source>
        <translation>%1人が回答（参加 %2人）</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 joined but not answered yet</source>
        <translation>参加したがまだ答えていない：%1人</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Joining is locked.</source>
        <translation>参加は締め切られています。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Open joining again</source>
        <translation>参加を再開する</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+33"/>
        <location line="+4"/>
        <source>Students</source>
        <translation>参加者</translation>
    </message>
    <message>
        <location line="-35"/>
        <source>Number</source>
        <translation>番号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pseudonym</source>
        <translation>ペンネーム</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Entry</source>
        <translation>参加</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Exit</source>
        <translation>やめる</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Remove the student</source>
        <translation>参加者を外す</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Their answer goes with them, and their phone is told.</source>
        <translation>答えも消え、その人のスマートフォンに知らされます。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>not answered</source>
        <translation>未回答</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>never</source>
        <translation>なし</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Remove student %1? Their answer goes too.</source>
        <translation>参加者 %1 を外しますか？答えも消えます。</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>Closed: each phone now shows its fate.</source>
        <translation>締め切りました。各スマートフォンに結果が表示されます。</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>%1 of %2 taking part after 1 step</source>
        <translation>1ステップ後に%2人中%1人が参加</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 of %2 taking part after %3 steps</source>
        <translation>%3ステップ後に%2人中%1人が参加</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Stop the class? The question is still open; the answers so far are saved, and the class can be continued from its journal.</source>
        <translation>クラスを終了しますか？ 質問はまだ締め切られていません。ここまでの答えは保存され、ジャーナルからクラスを続けられます。</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::CrowdsView</name>
    <message>
        <location filename="../ChartViews.cpp" line="+289"/>
        <source>Where many random crowds of the plan settle. The same numbers as:</source>
        <translation>計画から引いた多くの無作為な群衆の落ち着き先。次と同じ数値です：</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>drawing crowds: %1 of %2</source>
        <translation>群衆を引いています：%2 のうち %1</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>global (beyond the seeds, ≥ 1 %): %1 %</source>
        <translation>全体（シードを越えて 1 % 以上）：%1 %</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Many random crowds</source>
        <translation>多くの無作為な群衆</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>level where the run settles (%)</source>
        <translation>実行が落ち着く水準 (%)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>crowds (%)</source>
        <translation>群衆 (%)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 crowds</source>
        <translation>%1 の群衆</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>never start: %1 %</source>
        <translation>始まらない：%1 %</translation>
    </message>
    <message>
        <location line="-7"/>
        <location line="+8"/>
        <source>median: %1 %</source>
        <translation>中央値：%1 %</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>above half: %1 %</source>
        <translation>半数超：%1 %</translation>
    </message>
    <message>
        <location line="-36"/>
        <source>Where the runs on many networks of these settings end. The same numbers as:</source>
        <translation>この設定の多くのネットワークで実行が終わる水準。次と同じ数値です：</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>making networks: %1 of %2</source>
        <translation>ネットワークを作成中：%2 個中 %1 個</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Many networks</source>
        <translation>多くのネットワーク</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>final level (%)</source>
        <translation>最終水準 (%)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>networks (%)</source>
        <translation>ネットワーク (%)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 networks</source>
        <translation>ネットワーク %1 個</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::CurveView</name>
    <message>
        <location line="-225"/>
        <source>Reaction curve</source>
        <translation>反応曲線</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>level taking part (%) - click to start a run</source>
        <translation>参加の水準 (%) ― クリックで実行を開始</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>level taking part (%)</source>
        <translation>参加の水準 (%)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>taking part next (%)</source>
        <translation>次の参加 (%)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>attracting</source>
        <translation>引きつける</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>isolated</source>
        <translation>孤立</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>unreached</source>
        <translation>到達しない</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>tipping</source>
        <translation>転換点</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>basin</source>
        <translation>流域</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>click to start a run here</source>
        <translation>ここをクリックして実行を開始</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::ExplorerWindow</name>
    <message>
        <location filename="../ExplorerWindow.cpp" line="+175"/>
        <source>The share of the nodes, in percent, taking part at step 0 only (drawn at random; they may leave).</source>
        <translation>ステップ 0 でだけ参加するノードの割合 (%)（ランダムに選ばれ、離脱することもある）。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="+131"/>
        <source>file: %1</source>
        <translation>ファイル：%1</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="+254"/>
        <source>Data file %1, data set %2</source>
        <translation>データファイル %1、データセット %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 members, entry %2, exit %3, %4 crowd, seed %5, data set %6</source>
        <translation>%1 人、参加 %2、離脱 %3、%4群衆、シード %5、データセット %6</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>random</source>
        <translation>ランダムな</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>expected</source>
        <translation>期待値の</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="-122"/>
        <source>Tolvane Explorer</source>
        <translation>Tolvane エクスプローラー</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>How many members enter (blue) and leave (orange) at each threshold.</source>
        <translation>各しきい値で参加する人数（青）と離れる人数（橙）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The level of each run step by step.</source>
        <translation>各実行の水準をステップごとに示します。</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../NetworkActions.cpp" line="+84"/>
        <source>Where runs from nobody settle as the last moved number changes; click to set it.</source>
        <translation>最後に動かした数を変えたとき、誰もいない状態からの実行が落ち着く水準。クリックで値を設定します。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Thresholds chart</source>
        <translation>しきい値のグラフ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reaction curve chart</source>
        <translation>反応曲線のグラフ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Runs chart</source>
        <translation>実行のグラフ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bifurcation strip</source>
        <translation>分岐図</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="+165"/>
        <source>Data set</source>
        <translation>データセット</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Data set</source>
        <translation>データセット(&amp;D)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Population</source>
        <translation>母集団</translation>
    </message>
    <message>
        <location line="-61"/>
        <source>Back to the plan</source>
        <translation>設定に戻る</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>normal</source>
        <translation>正規</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>uniform</source>
        <translation>一様</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ladder</source>
        <translation>はしご</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>constant</source>
        <translation>一定</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Entry distribution</source>
        <translation>参加の分布</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>&amp;Entry</source>
        <translation>参加(&amp;E)</translation>
    </message>
    <message>
        <location line="-122"/>
        <location line="+2"/>
        <location filename="../ExplorerWindow.cpp" line="+129"/>
        <source>mean</source>
        <translation>平均</translation>
    </message>
    <message>
        <location line="-1"/>
        <location line="+2"/>
        <location filename="../ExplorerWindow.cpp" line="+2"/>
        <source>spread</source>
        <translation>標準偏差</translation>
    </message>
    <message>
        <location line="+110"/>
        <source>never</source>
        <translation>離れない</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Exit distribution</source>
        <translation>離脱の分布</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>E&amp;xit</source>
        <translation>離脱(&amp;X)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>expected crowd (quantiles)</source>
        <translation>期待される集団（分位点）</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>random crowd</source>
        <translation>無作為な集団</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Crowd</source>
        <translation>集団</translation>
    </message>
    <message>
        <location line="-114"/>
        <source>Crowd seed</source>
        <translation>集団のシード</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The seed of the random crowd: the same seed gives the same crowd.</source>
        <translation>無作為な集団のシード：同じシードなら同じ集団になります。</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>&amp;New crowd</source>
        <translation>新しい集団(&amp;N)</translation>
    </message>
    <message>
        <location line="+117"/>
        <source>Runs</source>
        <translation>実行</translation>
    </message>
    <message>
        <location line="-114"/>
        <source>&amp;Random start</source>
        <translation>無作為な開始(&amp;R)</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>until settled</source>
        <translation>落ち着くまで</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Steps</source>
        <translation>ステップ数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How many steps a run goes: until settled (until it stands on its cycle, at least 50 steps; a network&apos;s swinging run at most 500), or a number up to 100,000.</source>
        <translation>実行するステップ数：落ち着くまで（サイクルに入るまで、少なくとも 50 ステップ。揺れ続けるネットワークの実行は最大 500）、または 100,000 までの数。</translation>
    </message>
    <message>
        <location line="+136"/>
        <source>Ste&amp;ps</source>
        <translation>ステップ数(&amp;P)</translation>
    </message>
    <message>
        <location line="-123"/>
        <source>Step back</source>
        <translation>1 ステップ戻る</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>One step back (Left)</source>
        <translation>1 ステップ戻る（左）</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../ExplorerWindow.cpp" line="+135"/>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Play or pause the run (Space)</source>
        <translation>実行を再生・一時停止（スペース）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Step forward</source>
        <translation>1 ステップ進む</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>One step forward (Right)</source>
        <translation>1 ステップ進む（右）</translation>
    </message>
    <message>
        <location line="+133"/>
        <source>Speed</source>
        <translation>速さ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Speed</source>
        <translation>速さ(&amp;S)</translation>
    </message>
    <message>
        <location line="-133"/>
        <source>&amp;Clear runs</source>
        <translation>実行を消去(&amp;C)</translation>
    </message>
    <message>
        <location line="+285"/>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Open…</source>
        <translation>開く(&amp;O)…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Examples</source>
        <translation>例(&amp;E)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Zachary&apos;s karate club (34 members)</source>
        <translation>ザカリーの空手クラブ（34 人）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Padgett&apos;s Florentine families (15 families)</source>
        <translation>パジェットのフィレンツェの家族（15 家）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Les Misérables (77 characters)</source>
        <translation>レ・ミゼラブル（登場人物 77 人）</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;Recent files</source>
        <translation>最近のファイル(&amp;R)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Save population as…</source>
        <translation>母集団を保存(&amp;S)…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Export charts (PNG or SVG)…</source>
        <translation>グラフを書き出す（PNG または SVG）(&amp;E)…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Copy charts</source>
        <translation>グラフをコピー(&amp;C)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export run as &amp;CSV…</source>
        <translation>実行を CSV で書き出す(&amp;C)…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export the network&apos;s &amp;graph…</source>
        <translation>ネットワークのグラフを書き出す(&amp;G)…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open in the c&amp;lassic window</source>
        <translation>クラシックウィンドウで開く(&amp;L)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="-152"/>
        <source>%1
%2 rows, %3 members (read-only)</source>
        <translation>%1
%2 行、%3 人（読み取り専用）</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>low</source>
        <translation>下限</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>value</source>
        <translation>値</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>high</source>
        <translation>上限</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 members. Cycles: %2. Critical mass: %3.</source>
        <translation>%1 人。サイクル：%2。臨界質量：%3。</translation>
    </message>
    <message>
        <location line="+98"/>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>start %1</source>
        <translation>開始 %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>seed %1, start %2</source>
        <translation>シード %1、開始 %2</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="-23"/>
        <source>Save the population as a data file</source>
        <translation>母集団をデータファイルとして保存</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Data files (*.txt)</source>
        <translation>データファイル (*.txt)</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Tolvane Explorer charts</source>
        <translation>Tolvane エクスプローラーのグラフ</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Export the charts</source>
        <translation>グラフを書き出す</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pictures (*.png *.svg)</source>
        <translation>画像 (*.png *.svg)</translation>
    </message>
    <message>
        <location line="-113"/>
        <location line="+98"/>
        <location line="+45"/>
        <location line="+5"/>
        <source>Cannot write %1.</source>
        <translation>%1 に書き込めません。</translation>
    </message>
    <message>
        <location line="-168"/>
        <source>Data files and graphs (*.txt *.graphml *.gml *.net *.paj *.edges *.edgelist *.csv *.tsv *.mtx *.gt *.gz *.xz *.zst *.bz2);;Data files (*.txt);;GraphML (*.graphml);;GML (*.gml);;Pajek (*.net *.paj);;Edge lists (*.edges *.edgelist *.txt *.csv *.tsv);;Matrix Market (*.mtx);;graph-tool (*.gt);;Compressed graphs (*.gz *.xz *.zst *.bz2);;All files (*)</source>
        <translation>データファイルとグラフ (*.txt *.graphml *.gml *.net *.paj *.edges *.edgelist *.csv *.tsv *.mtx *.gt *.gz *.xz *.zst *.bz2);;データファイル (*.txt);;GraphML (*.graphml);;GML (*.gml);;Pajek (*.net *.paj);;エッジリスト (*.edges *.edgelist *.txt *.csv *.tsv);;Matrix Market (*.mtx);;graph-tool (*.gt);;圧縮されたグラフ (*.gz *.xz *.zst *.bz2);;すべてのファイル (*)</translation>
    </message>
    <message>
        <location line="+163"/>
        <source>Only a network has a graph to export: choose a network first.</source>
        <translation>書き出せるグラフがあるのはネットワークだけです。先にネットワークを選んでください。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Export the network&apos;s graph</source>
        <translation>ネットワークのグラフを書き出す</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>GraphML or edge lists (*.graphml *.txt *.edges)</source>
        <translation>GraphML または辺リスト (*.graphml *.txt *.edges)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Export the runs</source>
        <translation>実行を書き出す</translation>
    </message>
    <message>
        <location line="-1"/>
        <location line="+1"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV ファイル (*.csv)</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Cannot make a folder for the classic window.</source>
        <translation>クラシックウィンドウ用のフォルダーを作れません。</translation>
    </message>
    <message>
        <location line="-12"/>
        <location line="+28"/>
        <source>Cannot start the classic window (%1).</source>
        <translation>クラシックウィンドウを起動できません（%1）。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="-125"/>
        <source>attracting</source>
        <translation>引きつける</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>isolated</source>
        <translation>孤立</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>unreached</source>
        <translation>到達しない</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="-354"/>
        <source>&amp;Members</source>
        <translation>人数(&amp;M)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>S&amp;tart %</source>
        <translation>開始 %(&amp;T)</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="-345"/>
        <source>Reading %1…</source>
        <translation>%1 を読んでいます…</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>(line %1: &apos;%2&apos; is not a whole number)</source>
        <translation>（%1 行目: &apos;%2&apos; は整数ではありません）</translation>
    </message>
    <message>
        <location line="+143"/>
        <source>The picture could not be drawn.</source>
        <translation>図を描けませんでした。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="+63"/>
        <source>a file&apos;s population has no number to move</source>
        <translation>ファイルの母集団には動かす数がありません</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="+81"/>
        <source>The data set shown: each has a population of its own.</source>
        <translation>表示するデータセット。それぞれに母集団があります。</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>Leave the file&apos;s population and show the plan again.</source>
        <translation>ファイルの母集団を離れ、計画をもう一度表示します。</translation>
    </message>
    <message>
        <location line="-30"/>
        <source>How many members the population has (1 to 1,000,000).</source>
        <translation>母集団の人数 (1 から 1,000,000)。</translation>
    </message>
    <message>
        <location line="+124"/>
        <source>How the entry thresholds are spread over the members.</source>
        <translation>参加しきい値が人々にどう分布するか。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>How the exit thresholds are spread; never: nobody leaves.</source>
        <translation>離脱しきい値の分布。「離れない」なら誰も離れません。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The expected crowd of the plan, or a crowd drawn at random from it.</source>
        <translation>計画の期待される集団か、計画から無作為に選んだ集団。</translation>
    </message>
    <message>
        <location line="-101"/>
        <source>Draw another random crowd from the same plan (a new seed).</source>
        <translation>同じ計画から別の無作為な集団を選びます (新しいシード)。</translation>
    </message>
    <message>
        <location line="-25"/>
        <location filename="../ExplorerWindow.cpp" line="-124"/>
        <source>The level a run starts from; a click in the reaction curve sets it too.</source>
        <translation>実行を始める水準。反応曲線をクリックしても決まります。</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Start a run from a random level, seeded as tolvane-cli seeds one.</source>
        <translation>無作為な水準から実行を始めます。シードは tolvane-cli と同じ方法で決まります。</translation>
    </message>
    <message>
        <location line="+133"/>
        <source>How fast a run plays.</source>
        <translation>実行を再生する速さ。</translation>
    </message>
    <message>
        <location line="-129"/>
        <source>Remove every run from the charts.</source>
        <translation>すべての実行をグラフから消します。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="+30"/>
        <source>The mean threshold, in percent.</source>
        <translation>しきい値の平均 (%)。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The lowest threshold, in percent.</source>
        <translation>最も低いしきい値 (%)。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Every member&apos;s threshold, in percent.</source>
        <translation>全員のしきい値 (%)。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How widely the thresholds spread around the mean (standard deviation).</source>
        <translation>しきい値が平均の周りにどれだけ広がるか (標準偏差)。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The highest threshold, in percent.</source>
        <translation>最も高いしきい値 (%)。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="-19"/>
        <source>Number of crowds</source>
        <translation>群衆の数</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>How many random crowds to draw at once (1 to 100,000).</source>
        <translation>一度に引く無作為な群衆の数（1 から 100,000）。</translation>
    </message>
    <message>
        <location line="+13"/>
        <location filename="../ExplorerWindow.cpp" line="-45"/>
        <source>Many cro&amp;wds</source>
        <translation>多くの群衆(&amp;W)</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../ExplorerWindow.cpp" line="+2"/>
        <source>Draw that many random crowds from the plan, with seeds from the shown seed on, and show where their runs settle.</source>
        <translation>表示中のシードから始まるシードで、計画からその数の無作為な群衆を引き、実行の落ち着き先を示します。</translation>
    </message>
    <message>
        <location line="+146"/>
        <source>The population&apos;s size, its cycles and its critical mass.</source>
        <translation>母集団の大きさ、サイクル、臨界質量。</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Strip</source>
        <translation>帯グラフ</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../ExplorerWindow.cpp" line="+1"/>
        <source>Many crowds</source>
        <translation>多くの群衆</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../ExplorerWindow.cpp" line="-105"/>
        <source>Where many random crowds of the plan settle.</source>
        <translation>計画から引いた多くの無作為な群衆の落ち着き先。</translation>
    </message>
    <message>
        <location line="+154"/>
        <source>&amp;Lessons</source>
        <translation>レッスン(&amp;L)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show the lesson &amp;panel</source>
        <translation>レッスンパネルを表示(&amp;P)</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Published &amp;results</source>
        <translation>発表された結果(&amp;R)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 (lesson: %2)</source>
        <translation>%1（レッスン：%2）</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cl&amp;ass</source>
        <translation>クラス(&amp;A)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Start a class…</source>
        <translation>クラスを始める(&amp;S)…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Continue a class…</source>
        <translation>クラスを続ける(&amp;C)…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Presentation mode</source>
        <translation>プレゼンテーションモード(&amp;P)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Full screen, with larger texts and lines for a projector (F11).</source>
        <translation>プロジェクター向けに、全画面で文字と線を大きくします (F11)。</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Hide the lesson panel</source>
        <translation>レッスンパネルを隠す</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hide the lesson panel (Ctrl+L shows it again)</source>
        <translation>レッスンパネルを隠す（Ctrl+L で再表示）</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Lesson text</source>
        <translation>レッスンの本文</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="+1"/>
        <source>Many crowds chart</source>
        <translation>多くの群衆のグラフ</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The share taking part next at each level. Circles mark the cycles: filled ones attract runs, open ones (isolated) hold only a run that starts on them, crossed ones no run reaches. Dashed lines are the tipping boundaries; the band under the axis colours each start by the cycle it ends in (its basin). Click to start a run.</source>
        <translation>各水準で次に参加する割合。円はサイクルを示します：塗りつぶしは実行を引きつけ、白抜き（孤立）はそこから始まる実行だけを保ち、×印はどの実行も届きません。破線は転換点の境界、軸の下の帯は各出発点を行き着くサイクルの色で塗ります（流域）。クリックで実行を開始します。</translation>
    </message>
    <message>
        <location line="+234"/>
        <source>this crowd was set by hand: no number to move</source>
        <translation>この群衆は手で設定されたもの：動かす数値はありません</translation>
    </message>
    <message>
        <location filename="../LessonActions.cpp" line="+119"/>
        <source>Show this view of the lesson.</source>
        <translation>レッスンのこの場面を表示します。</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>No lesson</source>
        <translation>レッスンなし</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The population shown is no lesson&apos;s. The Lessons menu (Alt+L) holds the lessons.</source>
        <translation>表示中の集団はどのレッスンのものでもありません。レッスンは「レッスン」メニュー (Alt+L) にあります。</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Published result:</source>
        <translation>発表された結果：</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The numbers have changed since the lesson set them; its text tells of its own.</source>
        <translation>レッスンが設定した後に数値が変わりました。本文はレッスンの数値について述べています。</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Back to the lesson</source>
        <translation>レッスンに戻る</translation>
    </message>
    <message>
        <location filename="../CrowdActions.cpp" line="+58"/>
        <source>a file&apos;s population is one crowd: go back to the plan to draw many</source>
        <translation>ファイルの母集団は一つの群衆です：多く引くには計画に戻ってください</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="-51"/>
        <source>%1 members. Cycles: %2 (%3 attracting); from nobody: %4. Critical mass: %5.</source>
        <translation>%1 人。サイクル %2 個、うち引きつけるもの %3 個。誰もいない状態から：%4。臨界質量：%5。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="-345"/>
        <source>a plan (everyone sees everyone)</source>
        <translation>計画（全員が全員を見る）</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>a network (each sees their neighbours)</source>
        <translation>ネットワーク（それぞれが隣人を見る）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Population kind</source>
        <translation>母集団の種類</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A well-mixed population from a plan, or the same thresholds among neighbours on a network.</source>
        <translation>計画からのよく混ざった母集団か、同じしきい値をネットワーク上の隣人の間で。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Kind</source>
        <translation>種類(&amp;K)</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="-189"/>
        <source>Network picture</source>
        <translation>ネットワークの図</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The network: orange nodes take part, black rings are seeds. Click a node to make or unmake it a seed; the wheel zooms, dragging pans, 0 shows it whole.</source>
        <translation>ネットワーク：オレンジのノードが参加中、黒い輪はシードです。ノードをクリックするとシードにしたり外したりできます。ホイールで拡大縮小、ドラッグで移動、0 で全体を表示します。</translation>
    </message>
    <message>
        <location filename="../NetworkFamilies.h" line="+29"/>
        <source>neighbours a side (R)</source>
        <translation>片側の隣人 (R)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How many neighbours on each side of the ring everyone is tied to (1 to 20).</source>
        <translation>輪の上で各人が左右それぞれ何人の隣人とつながるか (1 ～ 20)。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="-157"/>
        <location filename="../NetworkFamilies.h" line="+2"/>
        <source>mean degree (Z)</source>
        <translation>平均次数 (Z)</translation>
    </message>
    <message>
        <location filename="../NetworkFamilies.h" line="+1"/>
        <source>How many ties a person has on average (0 to 20), the ties drawn at random.</source>
        <translation>一人あたりのつながりの平均数 (0 ～ 20)。つながりは無作為に引かれます。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>degree (K)</source>
        <translation>次数 (K)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How many ties every person has (1 to 40).</source>
        <translation>全員が持つつながりの数 (1 ～ 40)。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ties a newcomer (M)</source>
        <translation>新しい人のつながり (M)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How many ties each newcomer makes, to the well tied more likely (1 to 20).</source>
        <translation>新しく加わる人が作るつながりの数。つながりの多い人ほど選ばれやすくなります (1 ～ 20)。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="-10"/>
        <source>ring</source>
        <translation>輪</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>small world</source>
        <translation>スモールワールド</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>random (Erdős–Rényi)</source>
        <translation>無作為（エルデシュ–レーニィ）</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>regular</source>
        <translation>正則</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>preferential attachment</source>
        <translation>優先的選択</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Graph family</source>
        <translation>グラフの種類</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>How the ties are made: a ring of neighbours, the ring with ties rewired at random, ties at random, everyone with the same number of ties, or newcomers tying to the well tied.</source>
        <translation>つながりの作り方：隣人の輪、つながりを無作為につなぎ替えた輪、無作為なつながり、全員が同じ数のつながり、またはつながりの多い人に新しい人がつながる。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Graph</source>
        <translation>グラフ(&amp;G)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>N&amp;odes</source>
        <translation>ノード数(&amp;O)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>How many people the network has (10 to 1,000,000; up to 2,000 are drawn).</source>
        <translation>ネットワークの人数（10 から 1,000,000。2,000 までは図に描きます）。</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../NetworkStrip.cpp" line="+69"/>
        <source>rewired (P)</source>
        <translation>つなぎ替え (P)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The share of the ring&apos;s ties moved to a node at random.</source>
        <translation>輪のつながりのうち、無作為なノードへ移す割合。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>a share at random (%)</source>
        <translation>無作為な割合 (%)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>the best tied</source>
        <translation>つながりの最も多い人</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>clicked nodes</source>
        <translation>クリックしたノード</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Seeds</source>
        <translation>シード</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The seeds take part from the start and never leave: a share of the nodes at random, the nodes with the most ties, or the nodes clicked in the picture.</source>
        <translation>シードは最初から参加し、決して離れません：無作為に選んだ割合のノード、つながりの最も多いノード、または図でクリックしたノード。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>See&amp;ds</source>
        <translation>シード(&amp;D)</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+73"/>
        <source>how many</source>
        <translation>人数</translation>
    </message>
    <message>
        <location line="-68"/>
        <source>a share of friends</source>
        <translation>友だちの割合</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>a number of friends</source>
        <translation>友だちの人数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Each joins at</source>
        <translation>参加の基準</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Each joins once a share of the friends take part (the entry thresholds above, in percent of the neighbours), or once a number of them do, however many friends they have.</source>
        <translation>友だちのうち一定の割合が参加したとき（上の参加しきい値、隣人に対する百分率）、または友だちが何人いても一定の人数が参加したときに参加します。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Joins at</source>
        <translation>参加の基準(&amp;J)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>each needs (friends)</source>
        <translation>必要な友だち（人）</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>How many friends must take part before one joins (count:K).</source>
        <translation>参加するまでに何人の友だちが参加している必要があるか（count:K）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>everyone at once</source>
        <translation>全員が同時に</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>one at a time</source>
        <translation>一人ずつ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>a share at a time</source>
        <translation>一部ずつ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Updates</source>
        <translation>更新</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Updates</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>share a step (α)</source>
        <translation>ステップごとの割合（α）</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The chance that a person looks at the last step at each step (partial:A).</source>
        <translation>各ステップで一人が直前のステップを見る確率（partial:A）。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Network seed</source>
        <translation>ネットワークのシード</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The seed of the graph, the thresholds and the random seeds: the same seed gives the same network as tolvane-cli cascade --seed.</source>
        <translation>グラフ、しきい値、無作為なシードの乱数シード。同じシードなら tolvane-cli cascade --seed と同じネットワークになります。</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+67"/>
        <source>New net&amp;work</source>
        <translation>新しいネットワーク(&amp;W)</translation>
    </message>
    <message>
        <location line="-66"/>
        <source>Draw another network from the same settings (a new seed).</source>
        <translation>同じ設定から別のネットワークを作ります（新しいシード）。</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>share of the nodes (%)</source>
        <translation>ノードの割合 (%)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The share of the nodes, drawn at random, who take part from the start and never leave.</source>
        <translation>最初から参加し、決して離脱しないノードの割合（無作為に選ばれます）。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How many of the best-tied nodes take part from the start and never leave.</source>
        <translation>つながりの最も多いノードのうち、最初から参加し決して離脱しない数。</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The graph file&apos;s own mean degree: twice its ties over its nodes.</source>
        <translation>グラフファイル自身の平均次数：つながりの数の 2 倍をノード数で割った値。</translation>
    </message>
    <message>
        <location filename="../GraphFileActions.cpp" line="+150"/>
        <source>%1 self-loops and %2 repeated ties dropped</source>
        <translation>自己ループ %1 本と重複した紐帯 %2 本を除きました</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="+120"/>
        <location filename="../NetworkWork.cpp" line="+67"/>
        <source>No network: %1.</source>
        <translation>ネットワークを作れません：%1。</translation>
    </message>
    <message>
        <location filename="../NetworkStrip.cpp" line="+12"/>
        <location line="+30"/>
        <source>too few values of %1 for a strip</source>
        <translation>%1 の値が少なすぎて帯グラフを描けません</translation>
    </message>
    <message>
        <location line="-27"/>
        <source>running networks over %1 …</source>
        <translation>%1 ごとにネットワークを実行しています…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Each value&apos;s networks are those the companion&apos;s scan makes at that value, in any grid; for example:</source>
        <translation>各値のネットワークは、どの格子でもその値でコンパニオンの走査が作るものと同じです。例：</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="+36"/>
        <source>not settled after %1 steps</source>
        <translation>%1 ステップ後も落ち着かない</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>enters a fixed point at step %1 (repeats from step %2)</source>
        <translation>ステップ %1 で不動点に入る（ステップ %2 から繰り返し）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>enters a cycle of period %1 at step %2 (repeats from step %3)</source>
        <translation>ステップ %2 で周期 %1 のサイクルに入る（ステップ %3 から繰り返し）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a fixed point after %1 steps</source>
        <translation>%1 ステップ後に不動点</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="-141"/>
        <source>(line %1)</source>
        <translation>(%1 行目)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="+0"/>
        <source>a fixed point after 1 step</source>
        <translation>1 ステップ後に不動点</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>not settled after 1 step</source>
        <translation>1 ステップ後も落ち着かない</translation>
    </message>
    <message>
        <location line="-229"/>
        <source>Everyone looks at the last step at once, or people look one at a time in a random order, each seeing the others&apos; latest choices, or at each step a share of the people, drawn at random, look at the last step.</source>
        <translation>全員が直前のステップを同時に見るか、人々が無作為な順に一人ずつ見て、それぞれがほかの人の最新の選択を見るか、各ステップで無作為に選ばれた一部の人々が直前のステップを見ます。</translation>
    </message>
    <message>
        <location line="+233"/>
        <source>a cycle of period %1</source>
        <translation>周期 %1 のサイクル</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 nodes, %2 ties. Final %3 % (%4).</source>
        <translation>ノード %1、つながり %2。最終 %3 %（%4）。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 nodes, %2 ties. Final %3 % (%4); the same people well mixed from %5 %: %6 %.</source>
        <translation>ノード %1、つながり %2。最終 %3 %（%4）。同じ人々がよく混ざっていれば %5 % から：%6 %。</translation>
    </message>
    <message>
        <location line="+9"/>
        <source> Theory: global cascades %1 (condition %2), expected final %3 %.</source>
        <translation> 理論：全体に広がるカスケードは%1（条件 %2）、予想される最終 %3 %。</translation>
    </message>
    <message>
        <location line="-1"/>
        <source> Theory for random graphs with these degrees: global cascades %1 (condition %2), expected final %3 %.</source>
        <translation> この次数のランダムグラフの理論：全体に広がるカスケードは%1（条件 %2）、予想される最終 %3 %。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>possible</source>
        <translation>起こりうる</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>impossible</source>
        <translation>起こらない</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="+104"/>
        <source>Man&amp;y networks</source>
        <translation>多くのネットワーク(&amp;Y)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Make that many networks from the settings, with seeds from the shown seed on, and show where their runs end.</source>
        <translation>表示中のシードから始まるシードで、設定からその数のネットワークを作り、実行の終わる水準を示します。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Many networks</source>
        <translation>多くのネットワーク</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="+206"/>
        <source>Export the nodes&apos; states</source>
        <translation>ノードの状態を書き出す</translation>
    </message>
    <message>
        <location filename="../NetworkStrip.cpp" line="-1"/>
        <source>counting global cascades over %1 …</source>
        <translation>%1 ごとに全体に広がるカスケードを数えています…</translation>
    </message>
    <message>
        <location filename="../NetworkWork.cpp" line="+9"/>
        <source>Making a network of %1 nodes …</source>
        <translation>ノード %1 のネットワークを作っています…</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>No network: not enough memory for %1 nodes.</source>
        <translation>ネットワークを作れません：ノード %1 にはメモリが足りません。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="-184"/>
        <source>Open a data file or a graph</source>
        <translation>データファイルまたはグラフを開く</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="-167"/>
        <source>New draw</source>
        <translation>引き直す</translation>
    </message>
    <message>
        <location filename="../GraphFileActions.cpp" line="-47"/>
        <location line="+2"/>
        <source>Reading the graph %1 …</source>
        <translation>グラフ %1 を読んでいます…</translation>
    </message>
    <message>
        <location filename="../NetworkStrip.cpp" line="-24"/>
        <source>a file&apos;s graph has no number to move</source>
        <translation>ファイルのグラフには動かす数値がありません</translation>
    </message>
    <message>
        <location filename="../NetworkWork.cpp" line="+29"/>
        <source>theory&apos;s final level: %1 %</source>
        <translation>理論の最終水準：%1 %</translation>
    </message>
    <message>
        <location filename="../ClassActions.cpp" line="+20"/>
        <source>A class is running already; stop it first.</source>
        <translation>クラスがすでに動いています。先に終了してください。</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+29"/>
        <source>The class cannot start: %1</source>
        <translation>クラスを始められません：%1</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+11"/>
        <source>Continue a class</source>
        <translation>クラスを続ける</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Class journals (*.journal);;All files (*)</source>
        <translation>クラスのジャーナル (*.journal);;すべてのファイル (*)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1 is there already (the class&apos;s answers saved before?). Continuing replaces it when the class saves. Continue?</source>
        <translation>%1 がすでにあります（以前に保存したクラスの回答？）。続けると、クラスが保存するときにこのファイルを置き換えます。続けますか？</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::HistogramView</name>
    <message>
        <location filename="../ChartViews.cpp" line="-42"/>
        <source>Thresholds</source>
        <translation>しきい値</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>threshold (%)</source>
        <translation>しきい値 (%)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>members (%)</source>
        <translation>人数 (%)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entries</source>
        <translation>参加</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>exits</source>
        <translation>離脱</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::NetworkView</name>
    <message>
        <location filename="../NetworkView.cpp" line="+135"/>
        <source>%1 nodes: too many to draw one by one (at most %2). The share taking part over time and the thresholds stay.</source>
        <translation>ノード %1：一つずつ描くには多すぎます（最大 %2）。参加する割合の推移としきい値は表示します。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Laying out the network …</source>
        <translation>ネットワークを配置しています…</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>taking part</source>
        <translation>参加</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>not</source>
        <translation>不参加</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>seed</source>
        <translation>シード</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>node %1: %2 ties</source>
        <translation>ノード %1：つながり %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>zoomed in (0: the whole network)</source>
        <translation>拡大中（0：ネットワーク全体）</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::SeriesView</name>
    <message>
        <location filename="../ChartViews.cpp" line="+60"/>
        <source>Runs</source>
        <translation>実行</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>step</source>
        <translation>ステップ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>taking part (%)</source>
        <translation>参加 (%)</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::StartClassDialog</name>
    <message>
        <location filename="../StartClassDialog.cpp" line="+27"/>
        <source>Start a class</source>
        <translation>クラスを始める</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Also ask when they would leave</source>
        <translation>やめる水準もたずねる</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ask for a pseudonym and who they talk to most (the class&apos;s network)</source>
        <translation>ペンネームと、いちばんよく話す相手をたずねる（クラスのネットワーク）</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>any free port</source>
        <translation>空いているポート</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Choose…</source>
        <translation>選ぶ…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose the file in a dialog.</source>
        <translation>ダイアログでファイルを選びます。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Students at most:</source>
        <translation>生徒の上限：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The run starts from:</source>
        <translation>実行の開始水準：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Listen on:</source>
        <translation>待ち受けるアドレス：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Port:</source>
        <translation>ポート：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save the answers as:</source>
        <translation>答えの保存先：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Save the answers as</source>
        <translation>答えの保存先</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>HTTPS certificate (optional):</source>
        <translation>HTTPS 証明書（任意）：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>HTTPS certificate</source>
        <translation>HTTPS 証明書</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Its private key:</source>
        <translation>その秘密鍵：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Private key</source>
        <translation>秘密鍵</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Each phone also asks at what share of the others the student would stop taking part.</source>
        <translation>各スマートフォンで、ほかの人の何 % が参加したら参加をやめるかも尋ねます。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Each phone asks for a made-up name and up to five others the student talks to: the class&apos;s network.</source>
        <translation>各スマートフォンで、仮の名前と、よく話す相手を 5 人まで尋ねます（クラスのネットワーク）。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The most phones that may join (1 to %1); more are turned away.</source>
        <translation>参加できるスマートフォンの最大数 (1 ～ %1)。それ以上は断られます。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The share taking part at step 0 of the class&apos;s run, from which each student&apos;s fate is told.</source>
        <translation>クラスの実行のステップ 0 での参加率。各学生の結果はこの実行から伝えられます。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The network address of this machine that the phones use; the phones must be on that network.</source>
        <translation>スマートフォンが使うこのマシンのネットワークアドレス。スマートフォンは同じネットワークにある必要があります。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The port the class listens on; any free port unless a firewall asks for one.</source>
        <translation>クラスが待ち受けるポート。ファイアウォールの指定がなければ空いている任意のポート。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Where the answers are saved as a data file when the question closes; an existing file is left as it is.</source>
        <translation>質問を締め切ったときに回答をデータファイルとして保存する場所。既存のファイルはそのまま残されます。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A PEM certificate for HTTPS; leave empty for plain HTTP.</source>
        <translation>HTTPS 用の PEM 証明書。通常の HTTP なら空欄のまま。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The certificate&apos;s private key, as a PEM file without a passphrase.</source>
        <translation>証明書の秘密鍵（パスフレーズなしの PEM ファイル）。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The phones must be on this network. Plain HTTP unless a certificate is given: the answers are levels and pseudonyms, and the address holds a random code.</source>
        <translation>スマートフォンはこのネットワークにつながっている必要があります。証明書がなければ通常の HTTP です。送られるのは水準とペンネームだけで、アドレスにはランダムなコードが入ります。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Start the class</source>
        <translation>クラスを始める</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start listening for the phones and show the class&apos;s address.</source>
        <translation>スマートフォンの待ち受けを始め、クラスのアドレスを表示します。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close this dialog without starting a class.</source>
        <translation>クラスを始めずにこのダイアログを閉じます。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The folder %1 does not exist: choose where the answers go.</source>
        <translation>フォルダー %1 はありません。答えの保存先を選んでください。</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Data files (*.txt)</source>
        <translation>データファイル (*.txt)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PEM files (*.pem *.crt *.key);;All files (*)</source>
        <translation>PEM ファイル (*.pem *.crt *.key);;すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::StripView</name>
    <message>
        <location filename="../ChartViews.cpp" line="+62"/>
        <source>Global cascades: %1 networks a value</source>
        <translation>全体に広がるカスケード：各値 %1 ネットワーク</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Where the runs end: %1 networks a value</source>
        <translation>実行の終わる水準：各値 %1 ネットワーク</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> (a small graph: a cascade may be a handful of nodes)</source>
        <translation>（小さなグラフ：カスケードは数ノードのこともあります）</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>final level (%)</source>
        <translation>最終水準 (%)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>global: beyond the seeds, ≥ 1 % of the others</source>
        <translation>全体：シードを越えてほかの 1 % 以上</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>median</source>
        <translation>中央値</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>cycle levels</source>
        <translation>サイクルの水準</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Where runs from nobody settle</source>
        <translation>誰もいない状態からの実行が落ち着く水準</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>level (%)</source>
        <translation>水準 (%)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>settled levels</source>
        <translation>落ち着く水準</translation>
    </message>
    <message>
        <location line="-11"/>
        <location line="+12"/>
        <source>now</source>
        <translation>現在</translation>
    </message>
    <message>
        <location line="-19"/>
        <source>networks (%)</source>
        <translation>ネットワーク (%)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>theory: possible</source>
        <translation>理論：起こりうる</translation>
    </message>
</context>
</TS>
