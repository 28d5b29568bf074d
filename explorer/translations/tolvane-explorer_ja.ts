<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ExplorerWindow</name>
    <message>
        <source>There is no such file.</source>
        <translation>そのファイルはありません。</translation>
    </message>
    <message>
        <source>A folder on the way to the file does not exist.</source>
        <translation>ファイルまでの途中のフォルダーがありません。</translation>
    </message>
    <message>
        <source>Too many files are open; close some and try again.</source>
        <translation>開いているファイルが多すぎます。いくつか閉じてからやり直してください。</translation>
    </message>
    <message>
        <source>The file may not be read, or it is no regular file.</source>
        <translation>ファイルを読む許可がないか、普通のファイルではありません。</translation>
    </message>
    <message>
        <source>Something in the file is not a whole number; tolvane-cli check names its line.</source>
        <translation>ファイルに整数でないものがあります。tolvane-cli check でその行がわかります。</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>ファイルを読めませんでした。</translation>
    </message>
    <message>
        <source>An entry threshold is negative; thresholds are levels 0 to 100.</source>
        <translation>参加しきい値が負です。しきい値は 0 から 100 の水準です。</translation>
    </message>
    <message>
        <source>The file could not be used.</source>
        <translation>ファイルを使えませんでした。</translation>
    </message>
    <message>
        <source>Another program has locked the file while it writes to it; try again when it is done.</source>
        <translation>ほかのプログラムが書き込み中のためファイルをロックしています。書き込みが終わってからやり直してください。</translation>
    </message>
    <message>
        <source>A folder has that name. Choose a file name.</source>
        <translation>その名前はフォルダーです。ファイルの名前を選んでください。</translation>
    </message>
    <message>
        <source>That name belongs to a pipe, a device or another special file, which is left as it is. Choose the name of an ordinary file.</source>
        <translation>その名前はパイプ、デバイスなどの特殊なファイルのもので、そのままにしました。普通のファイルの名前を選んでください。</translation>
    </message>
    <message>
        <source>That name is a link to a file that does not exist; nothing is written through it. Choose another name.</source>
        <translation>その名前は存在しないファイルへのリンクです。リンクを通して書き込むことはしません。別の名前を選んでください。</translation>
    </message>
    <message>
        <source>A file of that name is there already and was left as it is.</source>
        <translation>その名前のファイルがすでにあり、そのままにしました。</translation>
    </message>
    <message>
        <source>Another program made a file of that name while it was written; that file was left as it is.</source>
        <translation>書き込みの間にほかのプログラムがその名前のファイルを作りました。そのファイルはそのままにしました。</translation>
    </message>
    <message>
        <source>The folder&apos;s name is too long.</source>
        <translation>フォルダーの名前が長すぎます。</translation>
    </message>
    <message>
        <source>The folder cannot be written to, or does not exist.</source>
        <translation>フォルダーに書き込めないか、フォルダーがありません。</translation>
    </message>
    <message>
        <source>Writing failed (the disk may be full); any earlier file of that name is unchanged.</source>
        <translation>書き込みに失敗しました (ディスクがいっぱいかもしれません)。その名前の元のファイルは変わっていません。</translation>
    </message>
    <message>
        <source>Cannot write %1.</source>
        <translation>%1 に書き込めません。</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>リンク</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 ファイル</translation>
    </message>
</context>
<context>
    <name>NumberControl</name>
    <message>
        <source>&quot;%1&quot; is not a number from %2 to %3; the value stays %4.</source>
        <translation>「%1」は %2 から %3 までの数ではありません。値は %4 のままです。</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::CurveView</name>
    <message>
        <source>Reaction curve</source>
        <translation>反応曲線</translation>
    </message>
    <message>
        <source>level taking part (%) - click to start a run</source>
        <translation>参加の水準 (%) ― クリックで実行を開始</translation>
    </message>
    <message>
        <source>taking part next (%)</source>
        <translation>次の参加 (%)</translation>
    </message>
    <message>
        <source>attracting cycle</source>
        <translation>引きつけるサイクル</translation>
    </message>
    <message>
        <source>isolated cycle</source>
        <translation>孤立したサイクル</translation>
    </message>
    <message>
        <source>unreached cycle</source>
        <translation>到達しないサイクル</translation>
    </message>
    <message>
        <source>tipping boundary</source>
        <translation>転換点の境界</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::ExplorerWindow</name>
    <message>
        <source>Tolvane Explorer</source>
        <translation>Tolvane エクスプローラー</translation>
    </message>
    <message>
        <source>How many members enter (blue) and leave (orange) at each threshold.</source>
        <translation>各しきい値で参加する人数（青）と離れる人数（橙）。</translation>
    </message>
    <message>
        <source>The share taking part next at each level; circles mark the cycles, bands the starts that end in each. Click to start a run.</source>
        <translation>各水準で次に参加する割合。円はサイクル、帯はそこに行き着く開始点を示します。クリックで実行を開始します。</translation>
    </message>
    <message>
        <source>The level of each run step by step.</source>
        <translation>各実行の水準をステップごとに示します。</translation>
    </message>
    <message>
        <source>Where runs from nobody settle as the last moved number changes; click to set it.</source>
        <translation>最後に動かした数を変えたとき、誰もいない状態からの実行が落ち着く水準。クリックで値を設定します。</translation>
    </message>
    <message>
        <source>Thresholds chart</source>
        <translation>しきい値のグラフ</translation>
    </message>
    <message>
        <source>Reaction curve chart</source>
        <translation>反応曲線のグラフ</translation>
    </message>
    <message>
        <source>Runs chart</source>
        <translation>実行のグラフ</translation>
    </message>
    <message>
        <source>Bifurcation strip</source>
        <translation>分岐図</translation>
    </message>
    <message>
        <source>Data set</source>
        <translation>データセット</translation>
    </message>
    <message>
        <source>&amp;Data set</source>
        <translation>データセット(&amp;D)</translation>
    </message>
    <message>
        <source>Population</source>
        <translation>母集団</translation>
    </message>
    <message>
        <source>Back to the plan</source>
        <translation>設定に戻る</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>正規</translation>
    </message>
    <message>
        <source>uniform</source>
        <translation>一様</translation>
    </message>
    <message>
        <source>ladder</source>
        <translation>はしご</translation>
    </message>
    <message>
        <source>constant</source>
        <translation>一定</translation>
    </message>
    <message>
        <source>Entry distribution</source>
        <translation>参加の分布</translation>
    </message>
    <message>
        <source>&amp;Entry</source>
        <translation>参加(&amp;E)</translation>
    </message>
    <message>
        <source>mean</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>spread</source>
        <translation>標準偏差</translation>
    </message>
    <message>
        <source>never</source>
        <translation>離れない</translation>
    </message>
    <message>
        <source>Exit distribution</source>
        <translation>離脱の分布</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>離脱(&amp;X)</translation>
    </message>
    <message>
        <source>expected crowd (quantiles)</source>
        <translation>期待される集団（分位点）</translation>
    </message>
    <message>
        <source>random crowd</source>
        <translation>無作為な集団</translation>
    </message>
    <message>
        <source>Crowd</source>
        <translation>集団</translation>
    </message>
    <message>
        <source>Crowd seed</source>
        <translation>集団のシード</translation>
    </message>
    <message>
        <source>The seed of the random crowd: the same seed gives the same crowd.</source>
        <translation>無作為な集団のシード：同じシードなら同じ集団になります。</translation>
    </message>
    <message>
        <source>&amp;New crowd</source>
        <translation>新しい集団(&amp;N)</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>&amp;Random start</source>
        <translation>無作為な開始(&amp;R)</translation>
    </message>
    <message>
        <source>Step back</source>
        <translation>1 ステップ戻る</translation>
    </message>
    <message>
        <source>One step back (Left)</source>
        <translation>1 ステップ戻る（左）</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Play or pause the run (Space)</source>
        <translation>実行を再生・一時停止（スペース）</translation>
    </message>
    <message>
        <source>Step forward</source>
        <translation>1 ステップ進む</translation>
    </message>
    <message>
        <source>One step forward (Right)</source>
        <translation>1 ステップ進む（右）</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速さ</translation>
    </message>
    <message>
        <source>&amp;Speed</source>
        <translation>速さ(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Clear runs</source>
        <translation>実行を消去(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>開く(&amp;O)…</translation>
    </message>
    <message>
        <source>&amp;Examples</source>
        <translation>例(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Recent files</source>
        <translation>最近のファイル(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Save population as…</source>
        <translation>母集団を保存(&amp;S)…</translation>
    </message>
    <message>
        <source>&amp;Export charts (PNG or SVG)…</source>
        <translation>グラフを書き出す（PNG または SVG）(&amp;E)…</translation>
    </message>
    <message>
        <source>&amp;Copy charts</source>
        <translation>グラフをコピー(&amp;C)</translation>
    </message>
    <message>
        <source>Export run as &amp;CSV…</source>
        <translation>実行を CSV で書き出す(&amp;C)…</translation>
    </message>
    <message>
        <source>Open in the c&amp;lassic window</source>
        <translation>クラシックウィンドウで開く(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>%1
%2 rows, %3 members (read-only)</source>
        <translation>%1
%2 行、%3 人（読み取り専用）</translation>
    </message>
    <message>
        <source>low</source>
        <translation>下限</translation>
    </message>
    <message>
        <source>value</source>
        <translation>値</translation>
    </message>
    <message>
        <source>high</source>
        <translation>上限</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>%1 members. Cycles: %2. Critical mass: %3.</source>
        <translation>%1 人。サイクル：%2。臨界質量：%3。</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>start %1</source>
        <translation>開始 %1</translation>
    </message>
    <message>
        <source>seed %1, start %2</source>
        <translation>シード %1、開始 %2</translation>
    </message>
    <message>
        <source>Open a data file</source>
        <translation>データファイルを開く</translation>
    </message>
    <message>
        <source>Data files (*.txt);;All files (*)</source>
        <translation>データファイル (*.txt);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Save the population as a data file</source>
        <translation>母集団をデータファイルとして保存</translation>
    </message>
    <message>
        <source>Data files (*.txt)</source>
        <translation>データファイル (*.txt)</translation>
    </message>
    <message>
        <source>Tolvane Explorer charts</source>
        <translation>Tolvane エクスプローラーのグラフ</translation>
    </message>
    <message>
        <source>Export the charts</source>
        <translation>グラフを書き出す</translation>
    </message>
    <message>
        <source>Pictures (*.png *.svg)</source>
        <translation>画像 (*.png *.svg)</translation>
    </message>
    <message>
        <source>Cannot write %1.</source>
        <translation>%1 に書き込めません。</translation>
    </message>
    <message>
        <source>Export the runs</source>
        <translation>実行を書き出す</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV ファイル (*.csv)</translation>
    </message>
    <message>
        <source>Cannot make a folder for the classic window.</source>
        <translation>クラシックウィンドウ用のフォルダーを作れません。</translation>
    </message>
    <message>
        <source>Cannot start the classic window (%1).</source>
        <translation>クラシックウィンドウを起動できません（%1）。</translation>
    </message>
    <message>
        <source>attracting</source>
        <translation>引きつける</translation>
    </message>
    <message>
        <source>isolated</source>
        <translation>孤立</translation>
    </message>
    <message>
        <source>unreached</source>
        <translation>到達しない</translation>
    </message>
    <message>
        <source>&amp;Members</source>
        <translation>人数(&amp;M)</translation>
    </message>
    <message>
        <source>S&amp;tart %</source>
        <translation>開始 %(&amp;T)</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>%1 を読んでいます…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>The picture could not be drawn.</source>
        <translation>図を描けませんでした。</translation>
    </message>
    <message>
        <source>a file&apos;s population has no number to move</source>
        <translation>ファイルの母集団には動かす数がありません</translation>
    </message>
    <message>
        <source>The data set shown: each has a population of its own.</source>
        <translation>表示するデータセット。それぞれに母集団があります。</translation>
    </message>
    <message>
        <source>Leave the file&apos;s population and show the plan again.</source>
        <translation>ファイルの母集団を離れ、計画をもう一度表示します。</translation>
    </message>
    <message>
        <source>How many members the population has (1 to 1,000,000).</source>
        <translation>母集団の人数 (1 から 1,000,000)。</translation>
    </message>
    <message>
        <source>How the entry thresholds are spread over the members.</source>
        <translation>参加しきい値が人々にどう分布するか。</translation>
    </message>
    <message>
        <source>How the exit thresholds are spread; never: nobody leaves.</source>
        <translation>離脱しきい値の分布。「離れない」なら誰も離れません。</translation>
    </message>
    <message>
        <source>The expected crowd of the plan, or a crowd drawn at random from it.</source>
        <translation>計画の期待される集団か、計画から無作為に選んだ集団。</translation>
    </message>
    <message>
        <source>Draw another random crowd from the same plan (a new seed).</source>
        <translation>同じ計画から別の無作為な集団を選びます (新しいシード)。</translation>
    </message>
    <message>
        <source>The level a run starts from; a click in the reaction curve sets it too.</source>
        <translation>実行を始める水準。反応曲線をクリックしても決まります。</translation>
    </message>
    <message>
        <source>Start a run from a random level, seeded as tolvane-cli seeds one.</source>
        <translation>無作為な水準から実行を始めます。シードは tolvane-cli と同じ方法で決まります。</translation>
    </message>
    <message>
        <source>How fast a run plays.</source>
        <translation>実行を再生する速さ。</translation>
    </message>
    <message>
        <source>Remove every run from the charts.</source>
        <translation>すべての実行をグラフから消します。</translation>
    </message>
    <message>
        <source>The mean threshold, in percent.</source>
        <translation>しきい値の平均 (%)。</translation>
    </message>
    <message>
        <source>The lowest threshold, in percent.</source>
        <translation>最も低いしきい値 (%)。</translation>
    </message>
    <message>
        <source>Every member&apos;s threshold, in percent.</source>
        <translation>全員のしきい値 (%)。</translation>
    </message>
    <message>
        <source>How widely the thresholds spread around the mean (standard deviation).</source>
        <translation>しきい値が平均の周りにどれだけ広がるか (標準偏差)。</translation>
    </message>
    <message>
        <source>The highest threshold, in percent.</source>
        <translation>最も高いしきい値 (%)。</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::HistogramView</name>
    <message>
        <source>Thresholds</source>
        <translation>しきい値</translation>
    </message>
    <message>
        <source>threshold (%)</source>
        <translation>しきい値 (%)</translation>
    </message>
    <message>
        <source>members (%)</source>
        <translation>人数 (%)</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>参加</translation>
    </message>
    <message>
        <source>exits</source>
        <translation>離脱</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::SeriesView</name>
    <message>
        <source>Runs</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>step</source>
        <translation>ステップ</translation>
    </message>
    <message>
        <source>taking part (%)</source>
        <translation>参加 (%)</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::StripView</name>
    <message>
        <source>Where runs from nobody settle</source>
        <translation>誰もいない状態からの実行が落ち着く水準</translation>
    </message>
    <message>
        <source>move a slider</source>
        <translation>スライダーを動かしてください</translation>
    </message>
    <message>
        <source>level (%)</source>
        <translation>水準 (%)</translation>
    </message>
</context>
</TS>
