<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ExplorerWindow</name>
    <message>
        <location filename="../FileActions.cpp" line="53" />
        <source>There is no such file.</source>
        <translation>そのファイルはありません。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="55" />
        <source>A folder on the way to the file does not exist.</source>
        <translation>ファイルまでの途中のフォルダーがありません。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="57" />
        <source>Too many files are open; close some and try again.</source>
        <translation>開いているファイルが多すぎます。いくつか閉じてからやり直してください。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="59" />
        <source>The file may not be read, or it is no regular file.</source>
        <translation>ファイルを読む許可がないか、普通のファイルではありません。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="63" />
        <source>Something in the file is not a whole number; tolvane-cli check names its line.</source>
        <translation>ファイルに整数でないものがあります。tolvane-cli check でその行がわかります。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="65" />
        <source>The file could not be read.</source>
        <translation>ファイルを読めませんでした。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="69" />
        <source>An entry threshold is negative; thresholds are levels 0 to 100.</source>
        <translation>参加しきい値が負です。しきい値は 0 から 100 の水準です。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="70" />
        <source>The file could not be used.</source>
        <translation>ファイルを使えませんでした。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="61" />
        <source>Another program has locked the file while it writes to it; try again when it is done.</source>
        <translation>ほかのプログラムが書き込み中のためファイルをロックしています。書き込みが終わってからやり直してください。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="79" />
        <source>A folder has that name. Choose a file name.</source>
        <translation>その名前はフォルダーです。ファイルの名前を選んでください。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="85" />
        <source>That name belongs to a pipe, a device or another special file, which is left as it is. Choose the name of an ordinary file.</source>
        <translation>その名前はパイプ、デバイスなどの特殊なファイルのもので、そのままにしました。普通のファイルの名前を選んでください。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="88" />
        <source>That name is a link to a file that does not exist; nothing is written through it. Choose another name.</source>
        <translation>その名前は存在しないファイルへのリンクです。リンクを通して書き込むことはしません。別の名前を選んでください。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="92" />
        <source>A file of that name is there already and was left as it is.</source>
        <translation>その名前のファイルがすでにあり、そのままにしました。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="95" />
        <source>Another program made a file of that name while it was written; that file was left as it is.</source>
        <translation>書き込みの間にほかのプログラムがその名前のファイルを作りました。そのファイルはそのままにしました。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="98" />
        <source>The folder's name is too long.</source>
        <translation>フォルダーの名前が長すぎます。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="102" />
        <source>The folder cannot be written to, or does not exist.</source>
        <translation>フォルダーに書き込めないか、フォルダーがありません。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="106" />
        <source>Writing failed (the disk may be full); any earlier file of that name is unchanged.</source>
        <translation>書き込みに失敗しました (ディスクがいっぱいかもしれません)。その名前の元のファイルは変わっていません。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="109" />
        <source>Cannot write %1.</source>
        <translation>%1 に書き込めません。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="131" />
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="133" />
        <source>Link</source>
        <translation>リンク</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="135" />
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="136" />
        <source>%1 file</source>
        <translation>%1 ファイル</translation>
    </message>
</context>
<context>
    <name>Lessons</name>
    <message>
        <location filename="../Lessons.cpp" line="383" />
        <source>Buying a television: a few buy at once and almost nobody gives the set back. The run from 10 % ends at %1.</source>
        <translation>テレビの購入：すぐに買う人が少しいて、手放す人はほとんどいません。10 % からの実行は %1 で終わります。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="384" />
        <source>Switch the data set to 服装 (fashion) and start a run near 40 %: people leave as it becomes common.</source>
        <translation>データセットを 服装 に切り替え、40 % 付近から実行を始めてみましょう。広まるにつれて人が離れていきます。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="385" />
        <source>Which of the two needs a push from outside to take off?</source>
        <translation>二つのうち、広まるために外からのひと押しが必要なのはどちらでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="389" />
        <source>Every level draws one member more than it holds. The run from 50 % ends at %1.</source>
        <translation>どの水準も、いまより一人多くを呼び込みます。50 % からの実行は %1 で終わります。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="390" />
        <source>Click at 0 % in the curve: the run climbs all the way, one step at a time.</source>
        <translation>曲線の 0 % をクリックしてみましょう。実行は一歩ずつ最後まで上ります。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="391" />
        <source>How many steps does a run from nobody need to reach everyone?</source>
        <translation>誰もいない状態から全員に届くまで、何ステップかかるでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="394" />
        <source>Level 1 now draws only itself. The run from nobody ends at %1.</source>
        <translation>水準 1 はもう自分自身しか呼び込みません。誰もいない状態からの実行は %1 で終わります。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="395" />
        <source>Click above 2 % in the curve and compare.</source>
        <translation>曲線の 2 % より上をクリックして比べてみましょう。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="396" />
        <source>Where would you place one more person to bring the cascade back?</source>
        <translation>連鎖を取り戻すには、もう一人をどこに置けばよいでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="27" />
        <source>What you see:</source>
        <translation>見えること：</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="27" />
        <source>Try:</source>
        <translation>やってみよう：</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="27" />
        <source>Ask:</source>
        <translation>問いかけ：</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="119" />
        <source>A riot of a hundred</source>
        <translation>百人の暴動</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="120" />
        <source>A hundred people with thresholds 0, 1, …, 99; then the same crowd with one person moved from 1 to 2.</source>
        <translation>しきい値 0, 1, …, 99 の百人。次に、一人だけを 1 から 2 へ移した同じ群衆。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="122" />
        <source>Thresholds 0 … 99</source>
        <translation>しきい値 0 … 99</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="123" />
        <source>One moved from 1 to 2</source>
        <translation>一人を 1 から 2 へ</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="128" />
        <source>The person with threshold 0 starts alone; each newcomer brings in the next. From nobody the run climbs one level a step and ends at %1 % after %2 steps: a riot.</source>
        <translation>しきい値 0 の人が一人で始め、加わった人が次の人を呼び込みます。誰もいない状態から実行は一歩ごとに一つ上がり、%2 ステップ後に %1 % で終わります。暴動です。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="132" />
        <source>Press “One moved from 1 to 2” and play the run again.</source>
        <translation>「一人を 1 から 2 へ」を押して、もう一度実行を再生しましょう。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="133" />
        <source>Which person holds the whole riot together?</source>
        <translation>暴動全体を支えているのは誰でしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="134" />
        <source>The same crowd, but nobody has threshold 1 now. The run from nobody stops at %1 %: one troublemaker and a crowd of onlookers.</source>
        <translation>同じ群衆ですが、しきい値 1 の人がいなくなりました。誰もいない状態からの実行は %1 % で止まります。騒ぎを起こす一人と、見ているだけの群衆です。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="137" />
        <source>Click in the reaction curve above 2 % and watch the riot come back.</source>
        <translation>反応曲線の 2 % より上をクリックして、暴動が戻ってくるのを見ましょう。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="138" />
        <source>The two crowds differ by one person by one point. Could anyone tell them apart by asking people what they think?</source>
        <translation>二つの群衆の違いは、一人の一ポイントだけです。人々に考えを尋ねて、この二つを見分けられるでしょうか？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="143" />
        <source>The spread that tips a crowd</source>
        <translation>群衆を傾けるばらつき</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="144" />
        <source>Entry thresholds normal with mean 25: a hundredth more spread, and a handful becomes everyone.</source>
        <translation>参加しきい値は平均 25 の正規分布。ばらつきが百分の一増えるだけで、一握りが全員になります。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="146" />
        <location filename="../Lessons.cpp" line="147" />
        <source>Spread %1</source>
        <translation>ばらつき %1</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="153" />
        <source>100 members, entries normal with mean 25 and spread %1. The run from nobody settles at %2 %. The strip below shows where runs from nobody settle for every spread: the jump is at %3.</source>
        <translation>100 人、参加しきい値は平均 25・ばらつき %1 の正規分布。誰もいない状態からの実行は %2 % に落ち着きます。下の帯グラフは、ばらつきごとの落ち着き先を示します。跳びは %3 にあります。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="158" />
        <source>Type %1 and then %2 into the spread box, or press the two buttons, and compare the summary line.</source>
        <translation>ばらつきの欄に %1、次に %2 と入力するか、二つのボタンを押して、要約行を比べましょう。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="160" />
        <source>Who are the few extra people that a larger spread brings in, and why are they enough?</source>
        <translation>ばらつきが大きくなって加わる少数の人は誰で、なぜそれで足りるのでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="163" />
        <source>The uniform city</source>
        <translation>一様な街</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="164" />
        <source>Many crowds of 100 drawn from the same uniform population: where does each one end?</source>
        <translation>同じ一様な母集団から引いた 100 人の群衆をたくさん。それぞれはどこで終わるでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="166" />
        <source>1,000 crowds</source>
        <translation>1,000 の群衆</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="170" />
        <source>Every crowd draws 100 thresholds at random from 0 … 99, the same city each time. Of %1 crowds, %2 % never start (nobody has threshold 0), half end at %3 % or below and %4 % end above half.</source>
        <translation>どの群衆も 0 … 99 から 100 個のしきい値を無作為に引きます。毎回同じ街です。%1 の群衆のうち %2 % は始まりもせず（しきい値 0 の人がいない）、半分は %3 % 以下で終わり、%4 % は半数を超えて終わります。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="176" />
        <source>Press “New crowd” a few times and watch one crowd's run; change the seed and draw the crowds again.</source>
        <translation>「新しい集団」を何度か押して一つの群衆の実行を見ましょう。シードを変えて、群衆をもう一度引きましょう。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="177" />
        <source>Two towns with the same kind of people end one at 3 % and one at 100 %. What would an observer conclude about them?</source>
        <translation>同じような人々の二つの町が、一方は 3 %、他方は 100 % で終わりました。外から見る人は、二つの町について何と結論するでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="180" />
        <source>Joining and leaving</source>
        <translation>加わり、離れる</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="181" />
        <source>People who join early and leave once too many others take part: a fashion that comes and goes.</source>
        <translation>早く加わり、加わる人が多くなりすぎると離れる人々。来ては去る流行です。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="183" />
        <source>Boom and bust</source>
        <translation>流行と衰退</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="187" />
        <source>Entries spread over 0 … 20 %, exits around 60 %. From nobody the run never settles: it goes round %1 and back, a cycle of period %2.</source>
        <translation>参加しきい値は 0 … 20 % に広がり、離脱しきい値は 60 % 前後。誰もいない状態からの実行は落ち着かず、%1 を回って戻ります。周期 %2 のサイクルです。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="191" />
        <source>Move the exit's mean up and down, and watch the strip: where does the cycle give way to a steady crowd?</source>
        <translation>離脱の平均を上下に動かし、帯グラフを見ましょう。サイクルが安定した群衆に変わるのはどこでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="192" />
        <source>Why does the crowd empty at the very moment everyone takes part?</source>
        <translation>全員が参加したまさにその時に、なぜ群衆は空になるのでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="195" />
        <source>Near chaos</source>
        <translation>カオスの手前</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="196" />
        <source>Entries uniform on 0 … 50 and exits uniform on 50 … 100: a reaction curve shaped like a tent.</source>
        <translation>参加しきい値は 0 … 50、離脱しきい値は 50 … 100 の一様分布。反応曲線はテントの形です。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="198" />
        <source>Two starts one level apart</source>
        <translation>一つ違いの二つの出発点</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="207" />
        <source>The curve rises to the top at 50 % and falls again. Runs from %1 % and %2 % are more than 10 levels apart after %3 steps, and they wander over a cycle of %4 levels before repeating.</source>
        <translation>曲線は 50 % で頂点まで上がり、また下がります。%1 % と %2 % からの実行は %3 ステップ後には 10 以上離れ、%4 の水準からなるサイクルをさまよってから繰り返します。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="212" />
        <source>Click two starts close together in the curve and step through both runs.</source>
        <translation>曲線で近い二つの出発点をクリックし、両方の実行を一歩ずつ進めましょう。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="213" />
        <source>If a crowd's future hangs on one person more or less at the start, what can a forecast promise?</source>
        <translation>群衆の行く末が最初の一人の多い少ないで変わるなら、予測は何を約束できるでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="345" />
        <source>A real club</source>
        <translation>実在のクラブ</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="346" />
        <source>Zachary's karate club: who must start before the whole club follows, at thresholds the class chooses?</source>
        <translation>ザカリーの空手クラブ：クラスが選んだしきい値で、クラブ全員が続くには誰が始めればよいか？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="348" />
        <source>Thresholds of 30 %</source>
        <translation>しきい値 30 %</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="349" />
        <source>Thresholds of 35 %</source>
        <translation>しきい値 35 %</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="355" />
        <source>%1 members of a karate club and the %2 friendships seen between them (Zachary, 1977). Each joins when %3 % of their friends take part. The instructor alone brings %4 % of the club, and the run stands still after %5 steps. To bring everyone it takes %6 of the best-connected members at %7 %, and %8 at %9 %.</source>
        <translation>空手クラブの会員 %1 人と、その間に見られた %2 の友人関係（Zachary, 1977）。各会員は友人の %3 % が参加すると加わります。指導者ひとりではクラブの %4 % が加わり、%5 ステップで動きが止まります。全員を動かすには、つながりの多い会員が %7 % では %6 人、%9 % では %8 人必要です。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="368" />
        <source>A few points more in what each needs, and many more must start. Why does the number jump instead of growing a little?</source>
        <translation>各人の必要とする割合が数ポイント上がるだけで、始める人がずっと多く必要になります。なぜ少しずつではなく一気に増えるのでしょうか？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="367" />
        <source>Let the class vote on a threshold, type it into Entry, and click members to start them: how few can bring the whole club?</source>
        <translation>クラスでしきい値を投票で決めて「参加」に入力し、会員をクリックして始めさせましょう：何人でクラブ全体を動かせるでしょうか？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="381" />
        <source>Television and fashion</source>
        <translation>テレビと服装</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="382" />
        <source>An example file: buying a television (ＴＶ) and following a fashion (服装).</source>
        <translation>例のファイル：テレビの購入（ＴＶ）と流行の服装（服装）。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="386" />
        <source>The classic cascade</source>
        <translation>古典的な連鎖</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="387" />
        <source>An example file: 100 members with thresholds 0, 1, …, 99, a run climbing one level a step.</source>
        <translation>例のファイル：しきい値 0, 1, …, 99 の 100 人。実行は一歩ごとに一つ上ります。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="392" />
        <source>The cascade that stops</source>
        <translation>止まる連鎖</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="393" />
        <source>An example file: the classic cascade with the member at 1 moved to 2.</source>
        <translation>例のファイル：古典的な連鎖で、1 の人を 2 へ移したもの。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="242" />
        <source>The cascade window</source>
        <translation>カスケードの窓</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="243" />
        <source>One early adopter among people who each need 18 % of their friends: a sparse network catches fire, a dense one does not.</source>
        <translation>友人の 18 % が参加すれば自分も参加する人々の中に、早く始める人が一人。まばらなネットワークには火がつき、密なネットワークにはつきません。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="245" />
        <source>Mean degree 3</source>
        <translation>平均次数 3</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="246" />
        <source>Mean degree 8</source>
        <translation>平均次数 8</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="253" />
        <source>%1 people, each with %2 friends on average, one of them starts. This time the run ends at %3 %. Of %4 such networks (the strip's and “Many networks”), %5 % of the runs spread beyond the seed to at least 1 % of the others: at mean degree 3 that is %6 %, at 8 it is %7 %. The theory says global cascades are possible for mean degrees from %8 to %9.</source>
        <translation>%1 人が平均 %2 人の友人を持ち、そのうち一人が始めます。今回の実行は %3 % で終わります。このようなネットワーク %4 個（帯グラフと「多くのネットワーク」と同じもの）のうち、%5 % の実行がシードを越えてほかの人の 1 % 以上に広がります。平均次数 3 では %6 %、8 では %7 % です。理論によれば、全体に広がるカスケードは平均次数 %8 から %9 の間で起こりえます。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="265" />
        <source>Move the mean degree from 1 to 10 and press “New network” at each: where does one person stop being enough?</source>
        <translation>平均次数を 1 から 10 まで動かし、それぞれで「新しいネットワーク」を押してみましょう。一人では足りなくなるのはどこからでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="266" />
        <source>With more friends everyone is better connected. Why does the cascade die?</source>
        <translation>友人が多いほど、みんなはよくつながっています。それなのに、なぜカスケードは消えるのでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="275" />
        <source>Clustered against random ties</source>
        <translation>まとまったつながりと無作為なつながり</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="276" />
        <source>People who need two friends: a ring of neighbours against the same ring with its ties rewired at random.</source>
        <translation>友人二人が必要な人々：隣人の輪と、そのつながりを無作為につなぎ替えた同じ輪。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="278" />
        <source>Clustered ring</source>
        <translation>まとまった輪</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="279" />
        <source>Ties rewired</source>
        <translation>つなぎ替えた輪</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="285" />
        <source>%1 people, each tied to %2 neighbours, join when half of them take part. Two seeds side by side: on the ring the run reaches %3 % in %4 steps; with every tie rewired at random, the same two reach %5 %.</source>
        <translation>%1 人がそれぞれ %2 人の隣人とつながり、その半分が参加すれば参加します。隣り合う二人のシード：輪の上では実行は %4 ステップで %3 % に届きます。すべてのつながりを無作為につなぎ替えると、同じ二人からは %5 % にしか届きません。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="292" />
        <source>Press “Ties rewired”, then set the share rewired between 0 and 0.1: how few shortcuts stop the spread?</source>
        <translation>「つなぎ替えた輪」を押し、つなぎ替えの割合を 0 から 0.1 の間にしてみましょう。広がりを止めるには近道がいくつあれば足りるでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="293" />
        <source>Click two neighbours of a seed to make them seeds too, and play again.</source>
        <translation>シードの隣人二人をクリックしてシードにし、もう一度再生しましょう。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="294" />
        <source>Random ties spread news fast. Why do they slow down a behaviour that needs two friends?</source>
        <translation>無作為なつながりはニュースを速く広めます。それなのに、なぜ友人二人が必要な行動は遅くなるのでしょう？</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="302" />
        <source>Leaving on a network</source>
        <translation>ネットワーク上で離れる</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="303" />
        <source>Join when half your six neighbours do, leave when all of them do: everyone at once against one at a time.</source>
        <translation>六人の隣人の半分が参加すれば参加し、全員が参加すれば離れる：全員が同時に見る場合と、一人ずつ見る場合。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="305" />
        <source>Everyone at once</source>
        <translation>全員が同時に</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="306" />
        <source>One at a time</source>
        <translation>一人ずつ</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="314" />
        <source>never settles in %1 steps</source>
        <translation>%1 ステップたっても落ち着きません</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="315" />
        <source>settles after %1 steps</source>
        <translation>%1 ステップ後に落ち着きます</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="316" />
        <source>repeats every %1 steps</source>
        <translation>%1 ステップごとに繰り返します</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="317" />
        <source>settles at %1 % after %2 steps</source>
        <translation>%2 ステップ後に %1 % で落ち着きます</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="320" />
        <source>is still moving after %1 steps</source>
        <translation>%1 ステップたってもまだ動いています</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="321" />
        <source>%1 people on a ring, half of them in at the start. When everyone looks at once the level swings between %2 % and %3 % and %4; when people look one at a time it %5.</source>
        <translation>輪の上の %1 人、最初はその半分が参加しています。全員が同時に見ると、水準は %2 % と %3 % の間を揺れ、%4。一人ずつ見ると、%5。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="328" />
        <source>Step through the first few steps of both and watch single nodes flicker.</source>
        <translation>両方の最初の数ステップを一歩ずつ進め、一つひとつのノードが点滅するのを見ましょう。</translation>
    </message>
    <message>
        <location filename="../Lessons.cpp" line="329" />
        <source>The people and their ties are the same. Why does the timing of looking decide whether the crowd ever comes to rest?</source>
        <translation>人々もつながりも同じです。見るタイミングだけで、群衆が落ち着くかどうかが決まるのはなぜでしょう？</translation>
    </message>
</context>
<context>
    <name>NumberControl</name>
    <message>
        <location filename="../NumberControl.cpp" line="127" />
        <source>"%1" is not a number from %2 to %3; the value stays %4.</source>
        <translation>「%1」は %2 から %3 までの数ではありません。値は %4 のままです。</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::CrowdsView</name>
    <message>
        <location filename="../ChartViews.cpp" line="280" />
        <source>Where many random crowds of the plan settle. The same numbers as:</source>
        <translation>計画から引いた多くの無作為な群衆の落ち着き先。次と同じ数値です：</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="289" />
        <source>drawing crowds: %1 of %2</source>
        <translation>群衆を引いています：%2 のうち %1</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="305" />
        <source>global (beyond the seeds, ≥ 1 %): %1 %</source>
        <translation>全体（シードを越えて 1 % 以上）：%1 %</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="309" />
        <source>Many random crowds</source>
        <translation>多くの無作為な群衆</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="309" />
        <source>level where the run settles (%)</source>
        <translation>実行が落ち着く水準 (%)</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="309" />
        <source>crowds (%)</source>
        <translation>群衆 (%)</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="312" />
        <source>%1 crowds</source>
        <translation>%1 の群衆</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="313" />
        <source>never start: %1 %</source>
        <translation>始まらない：%1 %</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="306" />
        <location filename="../ChartViews.cpp" line="314" />
        <source>median: %1 %</source>
        <translation>中央値：%1 %</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="315" />
        <source>above half: %1 %</source>
        <translation>半数超：%1 %</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="279" />
        <source>Where the runs on many networks of these settings end. The same numbers as:</source>
        <translation>この設定の多くのネットワークで実行が終わる水準。次と同じ数値です：</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="289" />
        <source>making networks: %1 of %2</source>
        <translation>ネットワークを作成中：%2 個中 %1 個</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="303" />
        <source>Many networks</source>
        <translation>多くのネットワーク</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="303" />
        <source>final level (%)</source>
        <translation>最終水準 (%)</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="303" />
        <source>networks (%)</source>
        <translation>ネットワーク (%)</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="304" />
        <source>%1 networks</source>
        <translation>ネットワーク %1 個</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::CurveView</name>
    <message>
        <location filename="../ChartViews.cpp" line="86" />
        <source>Reaction curve</source>
        <translation>反応曲線</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="86" />
        <source>level taking part (%) - click to start a run</source>
        <translation>参加の水準 (%) ― クリックで実行を開始</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="86" />
        <source>level taking part (%)</source>
        <translation>参加の水準 (%)</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="86" />
        <source>taking part next (%)</source>
        <translation>次の参加 (%)</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="87" />
        <source>attracting</source>
        <translation>引きつける</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="87" />
        <source>isolated</source>
        <translation>孤立</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="87" />
        <source>unreached</source>
        <translation>到達しない</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="87" />
        <source>tipping</source>
        <translation>転換点</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="87" />
        <source>basin</source>
        <translation>流域</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="112" />
        <source>click to start a run here</source>
        <translation>ここをクリックして実行を開始</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::ExplorerWindow</name>
    <message>
        <location filename="../ExplorerWindow.cpp" line="174" />
        <source>The share of the nodes, in percent, taking part at step 0 only (drawn at random; they may leave).</source>
        <translation>ステップ 0 でだけ参加するノードの割合 (%)（ランダムに選ばれ、離脱することもある）。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="141" />
        <source>file: %1</source>
        <translation>ファイル：%1</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="396" />
        <source>Data file %1, data set %2</source>
        <translation>データファイル %1、データセット %2</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="399" />
        <source>%1 members, entry %2, exit %3, %4 crowd, seed %5, data set %6</source>
        <translation>%1 人、参加 %2、離脱 %3、%4群衆、シード %5、データセット %6</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="402" />
        <source>random</source>
        <translation>ランダムな</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="402" />
        <source>expected</source>
        <translation>期待値の</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="52" />
        <source>Tolvane Explorer</source>
        <translation>Tolvane エクスプローラー</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="64" />
        <source>How many members enter (blue) and leave (orange) at each threshold.</source>
        <translation>各しきい値で参加する人数（青）と離れる人数（橙）。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="68" />
        <source>The level of each run step by step.</source>
        <translation>各実行の水準をステップごとに示します。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="69" />
        <location filename="../NetworkActions.cpp" line="205" />
        <source>Where runs from nobody settle as the last moved number changes; click to set it.</source>
        <translation>最後に動かした数を変えたとき、誰もいない状態からの実行が落ち着く水準。クリックで値を設定します。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="70" />
        <source>Thresholds chart</source>
        <translation>しきい値のグラフ</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="71" />
        <source>Reaction curve chart</source>
        <translation>反応曲線のグラフ</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="72" />
        <source>Runs chart</source>
        <translation>実行のグラフ</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="73" />
        <source>Bifurcation strip</source>
        <translation>分岐図</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="73" />
        <source>Data set</source>
        <translation>データセット</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="74" />
        <source>&amp;Data set</source>
        <translation>データセット(&amp;D)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="77" />
        <source>Population</source>
        <translation>母集団</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="88" />
        <source>Back to the plan</source>
        <translation>設定に戻る</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="100" />
        <source>normal</source>
        <translation>正規</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="100" />
        <source>uniform</source>
        <translation>一様</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="100" />
        <source>ladder</source>
        <translation>はしご</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="100" />
        <source>constant</source>
        <translation>一定</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="112" />
        <source>Entry distribution</source>
        <translation>参加の分布</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="112" />
        <source>&amp;Entry</source>
        <translation>参加(&amp;E)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="107" />
        <location filename="../ExplorerWindow.cpp" line="202" />
        <source>mean</source>
        <translation>平均</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="108" />
        <location filename="../ExplorerWindow.cpp" line="203" />
        <source>spread</source>
        <translation>標準偏差</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="102" />
        <source>never</source>
        <translation>離れない</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="113" />
        <source>Exit distribution</source>
        <translation>離脱の分布</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="113" />
        <source>E&amp;xit</source>
        <translation>離脱(&amp;X)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="128" />
        <source>expected crowd (quantiles)</source>
        <translation>期待される集団（分位点）</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="128" />
        <source>random crowd</source>
        <translation>無作為な集団</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="129" />
        <source>Crowd</source>
        <translation>集団</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="133" />
        <source>Crowd seed</source>
        <translation>集団のシード</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="134" />
        <source>The seed of the random crowd: the same seed gives the same crowd.</source>
        <translation>無作為な集団のシード：同じシードなら同じ集団になります。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="135" />
        <source>&amp;New crowd</source>
        <translation>新しい集団(&amp;N)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="161" />
        <source>Runs</source>
        <translation>実行</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="168" />
        <source>&amp;Random start</source>
        <translation>無作為な開始(&amp;R)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="178" />
        <source>until settled</source>
        <translation>落ち着くまで</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="180" />
        <source>Steps</source>
        <translation>ステップ数</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="182" />
        <source>How many steps a run goes: until settled (until it stands on its cycle, at least 50 steps; a network's swinging run at most 500), or a number up to 100,000.</source>
        <translation>実行するステップ数：落ち着くまで（サイクルに入るまで、少なくとも 50 ステップ。揺れ続けるネットワークの実行は最大 500）、または 100,000 までの数。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="184" />
        <source>Ste&amp;ps</source>
        <translation>ステップ数(&amp;P)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="189" />
        <source>Step back</source>
        <translation>1 ステップ戻る</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="190" />
        <source>One step back (Left)</source>
        <translation>1 ステップ戻る（左）</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="191" />
        <location filename="../ExplorerWindow.cpp" line="337" />
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="193" />
        <source>Play or pause the run (Space)</source>
        <translation>実行を再生・一時停止（スペース）</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="195" />
        <source>Step forward</source>
        <translation>1 ステップ進む</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="196" />
        <source>One step forward (Right)</source>
        <translation>1 ステップ進む（右）</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="206" />
        <source>Speed</source>
        <translation>速さ</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="207" />
        <source>&amp;Speed</source>
        <translation>速さ(&amp;S)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="209" />
        <source>&amp;Clear runs</source>
        <translation>実行を消去(&amp;C)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="355" />
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="356" />
        <source>&amp;Open…</source>
        <translation>開く(&amp;O)…</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="357" />
        <source>&amp;Examples</source>
        <translation>例(&amp;E)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="367" />
        <source>Zachary's karate club (34 members)</source>
        <translation>ザカリーの空手クラブ（34 人）</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="368" />
        <source>Padgett's Florentine families (15 families)</source>
        <translation>パジェットのフィレンツェの家族（15 家）</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="369" />
        <source>Les Misérables (77 characters)</source>
        <translation>レ・ミゼラブル（登場人物 77 人）</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="376" />
        <source>&amp;Recent files</source>
        <translation>最近のファイル(&amp;R)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="378" />
        <source>&amp;Save population as…</source>
        <translation>母集団を保存(&amp;S)…</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="380" />
        <source>&amp;Export charts (PNG or SVG)…</source>
        <translation>グラフを書き出す（PNG または SVG）(&amp;E)…</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="381" />
        <source>&amp;Copy charts</source>
        <translation>グラフをコピー(&amp;C)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="382" />
        <source>Export run as &amp;CSV…</source>
        <translation>実行を CSV で書き出す(&amp;C)…</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="383" />
        <source>Open in the c&amp;lassic window</source>
        <translation>クラシックウィンドウで開く(&amp;L)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="385" />
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="187" />
        <source>%1
%2 rows, %3 members (read-only)</source>
        <translation>%1
%2 行、%3 人（読み取り専用）</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="202" />
        <source>low</source>
        <translation>下限</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="202" />
        <source>value</source>
        <translation>値</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="203" />
        <source>high</source>
        <translation>上限</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="235" />
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="238" />
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="239" />
        <source>%1 members. Cycles: %2. Critical mass: %3.</source>
        <translation>%1 人。サイクル：%2。臨界質量：%3。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="337" />
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="347" />
        <source>start %1</source>
        <translation>開始 %1</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="358" />
        <source>seed %1, start %2</source>
        <translation>シード %1、開始 %2</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="379" />
        <source>Save the population as a data file</source>
        <translation>母集団をデータファイルとして保存</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="379" />
        <source>Data files (*.txt)</source>
        <translation>データファイル (*.txt)</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="454" />
        <source>Tolvane Explorer charts</source>
        <translation>Tolvane エクスプローラーのグラフ</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="470" />
        <source>Export the charts</source>
        <translation>グラフを書き出す</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="470" />
        <source>Pictures (*.png *.svg)</source>
        <translation>画像 (*.png *.svg)</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="367" />
        <location filename="../FileActions.cpp" line="464" />
        <source>Cannot write %1.</source>
        <translation>%1 に書き込めません。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="501" />
        <source>Export the runs</source>
        <translation>実行を書き出す</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="500" />
        <location filename="../FileActions.cpp" line="501" />
        <source>CSV files (*.csv)</source>
        <translation>CSV ファイル (*.csv)</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="528" />
        <source>Cannot make a folder for the classic window.</source>
        <translation>クラシックウィンドウ用のフォルダーを作れません。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="516" />
        <location filename="../FileActions.cpp" line="544" />
        <source>Cannot start the classic window (%1).</source>
        <translation>クラシックウィンドウを起動できません（%1）。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="234" />
        <source>attracting</source>
        <translation>引きつける</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="234" />
        <source>isolated</source>
        <translation>孤立</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="234" />
        <source>unreached</source>
        <translation>到達しない</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="95" />
        <source>&amp;Members</source>
        <translation>人数(&amp;M)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="163" />
        <source>S&amp;tart %</source>
        <translation>開始 %(&amp;T)</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="237" />
        <source>Reading %1…</source>
        <translation>%1 を読んでいます…</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="257" />
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="347" />
        <source>Data files and graphs (*.txt *.graphml *.gml *.net *.paj *.edges *.edgelist *.csv *.tsv *.mtx *.gz *.xz *.zst *.bz2);;Data files (*.txt);;GraphML (*.graphml);;GML (*.gml);;Pajek (*.net *.paj);;Edge lists (*.edges *.edgelist *.txt *.csv *.tsv);;Matrix Market (*.mtx);;Compressed graphs (*.gz *.xz *.zst *.bz2);;All files (*)</source>
        <translation>データファイルとグラフ (*.txt *.graphml *.gml *.net *.paj *.edges *.edgelist *.csv *.tsv *.mtx *.gz *.xz *.zst *.bz2);;データファイル (*.txt);;GraphML (*.graphml);;GML (*.gml);;Pajek (*.net *.paj);;エッジリスト (*.edges *.edgelist *.txt *.csv *.tsv);;Matrix Market (*.mtx);;圧縮されたグラフ (*.gz *.xz *.zst *.bz2);;すべてのファイル (*)</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="464" />
        <source>The picture could not be drawn.</source>
        <translation>図を描けませんでした。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="297" />
        <source>a file's population has no number to move</source>
        <translation>ファイルの母集団には動かす数がありません</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="115" />
        <source>The data set shown: each has a population of its own.</source>
        <translation>表示するデータセット。それぞれに母集団があります。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="116" />
        <source>Leave the file's population and show the plan again.</source>
        <translation>ファイルの母集団を離れ、計画をもう一度表示します。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="117" />
        <source>How many members the population has (1 to 1,000,000).</source>
        <translation>母集団の人数 (1 から 1,000,000)。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="118" />
        <source>How the entry thresholds are spread over the members.</source>
        <translation>参加しきい値が人々にどう分布するか。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="119" />
        <source>How the exit thresholds are spread; never: nobody leaves.</source>
        <translation>離脱しきい値の分布。「離れない」なら誰も離れません。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="136" />
        <source>The expected crowd of the plan, or a crowd drawn at random from it.</source>
        <translation>計画の期待される集団か、計画から無作為に選んだ集団。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="137" />
        <source>Draw another random crowd from the same plan (a new seed).</source>
        <translation>同じ計画から別の無作為な集団を選びます (新しいシード)。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="165" />
        <location filename="../ExplorerWindow.cpp" line="175" />
        <source>The level a run starts from; a click in the reaction curve sets it too.</source>
        <translation>実行を始める水準。反応曲線をクリックしても決まります。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="169" />
        <source>Start a run from a random level, seeded as tolvane-cli seeds one.</source>
        <translation>無作為な水準から実行を始めます。シードは tolvane-cli と同じ方法で決まります。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="203" />
        <source>How fast a run plays.</source>
        <translation>実行を再生する速さ。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="210" />
        <source>Remove every run from the charts.</source>
        <translation>すべての実行をグラフから消します。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="204" />
        <source>The mean threshold, in percent.</source>
        <translation>しきい値の平均 (%)。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="205" />
        <source>The lowest threshold, in percent.</source>
        <translation>最も低いしきい値 (%)。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="206" />
        <source>Every member's threshold, in percent.</source>
        <translation>全員のしきい値 (%)。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="207" />
        <source>How widely the thresholds spread around the mean (standard deviation).</source>
        <translation>しきい値が平均の周りにどれだけ広がるか (標準偏差)。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="208" />
        <source>The highest threshold, in percent.</source>
        <translation>最も高いしきい値 (%)。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="147" />
        <source>Number of crowds</source>
        <translation>群衆の数</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="148" />
        <source>How many random crowds to draw at once (1 to 100,000).</source>
        <translation>一度に引く無作為な群衆の数（1 から 100,000）。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="149" />
        <location filename="../ExplorerWindow.cpp" line="164" />
        <source>Many cro&amp;wds</source>
        <translation>多くの群衆(&amp;W)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="150" />
        <location filename="../ExplorerWindow.cpp" line="166" />
        <source>Draw that many random crowds from the plan, with seeds from the shown seed on, and show where their runs settle.</source>
        <translation>表示中のシードから始まるシードで、計画からその数の無作為な群衆を引き、実行の落ち着き先を示します。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="218" />
        <source>The population's size, its cycles and its critical mass.</source>
        <translation>母集団の大きさ、サイクル、臨界質量。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="240" />
        <source>Strip</source>
        <translation>帯グラフ</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="241" />
        <location filename="../ExplorerWindow.cpp" line="167" />
        <source>Many crowds</source>
        <translation>多くの群衆</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="243" />
        <location filename="../ExplorerWindow.cpp" line="62" />
        <source>Where many random crowds of the plan settle.</source>
        <translation>計画から引いた多くの無作為な群衆の落ち着き先。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="389" />
        <source>&amp;Lessons</source>
        <translation>レッスン(&amp;L)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="390" />
        <source>Show the lesson &amp;panel</source>
        <translation>レッスンパネルを表示(&amp;P)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="409" />
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="410" />
        <source>&amp;Presentation mode</source>
        <translation>プレゼンテーションモード(&amp;P)</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="413" />
        <source>Full screen, with larger texts and lines for a projector (F11).</source>
        <translation>プロジェクター向けに、全画面で文字と線を大きくします (F11)。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="440" />
        <source>Hide the lesson panel</source>
        <translation>レッスンパネルを隠す</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="441" />
        <source>Hide the lesson panel (Ctrl+L shows it again)</source>
        <translation>レッスンパネルを隠す（Ctrl+L で再表示）</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="452" />
        <source>Lesson text</source>
        <translation>レッスンの本文</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="63" />
        <source>Many crowds chart</source>
        <translation>多くの群衆のグラフ</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="65" />
        <source>The share taking part next at each level. Circles mark the cycles: filled ones attract runs, open ones (isolated) hold only a run that starts on them, crossed ones no run reaches. Dashed lines are the tipping boundaries; the band under the axis colours each start by the cycle it ends in (its basin). Click to start a run.</source>
        <translation>各水準で次に参加する割合。円はサイクルを示します：塗りつぶしは実行を引きつけ、白抜き（孤立）はそこから始まる実行だけを保ち、×印はどの実行も届きません。破線は転換点の境界、軸の下の帯は各出発点を行き着くサイクルの色で塗ります（流域）。クリックで実行を開始します。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="297" />
        <source>this crowd was set by hand: no number to move</source>
        <translation>この群衆は手で設定されたもの：動かす数値はありません</translation>
    </message>
    <message>
        <location filename="../LessonActions.cpp" line="125" />
        <source>Show this view of the lesson.</source>
        <translation>レッスンのこの場面を表示します。</translation>
    </message>
    <message>
        <location filename="../LessonActions.cpp" line="144" />
        <source>The numbers have changed since the lesson set them; its text tells of its own.</source>
        <translation>レッスンが設定した後に数値が変わりました。本文はレッスンの数値について述べています。</translation>
    </message>
    <message>
        <location filename="../LessonActions.cpp" line="144" />
        <source>Back to the lesson</source>
        <translation>レッスンに戻る</translation>
    </message>
    <message>
        <location filename="../LessonActions.cpp" line="233" />
        <source>a file's population is one crowd: go back to the plan to draw many</source>
        <translation>ファイルの母集団は一つの群衆です：多く引くには計画に戻ってください</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="246" />
        <source>%1 members. Cycles: %2 (%3 attracting); from nobody: %4. Critical mass: %5.</source>
        <translation>%1 人。サイクル %2 個、うち引きつけるもの %3 個。誰もいない状態から：%4。臨界質量：%5。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="81" />
        <source>a plan (everyone sees everyone)</source>
        <translation>計画（全員が全員を見る）</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="81" />
        <source>a network (each sees their neighbours)</source>
        <translation>ネットワーク（それぞれが隣人を見る）</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="82" />
        <source>Population kind</source>
        <translation>母集団の種類</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="83" />
        <source>A well-mixed population from a plan, or the same thresholds among neighbours on a network.</source>
        <translation>計画からのよく混ざった母集団か、同じしきい値をネットワーク上の隣人の間で。</translation>
    </message>
    <message>
        <location filename="../Controls.cpp" line="84" />
        <source>&amp;Kind</source>
        <translation>種類(&amp;K)</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="59" />
        <source>Network picture</source>
        <translation>ネットワークの図</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="60" />
        <source>The network: orange nodes take part, black rings are seeds. Click a node to make or unmake it a seed; the wheel zooms, dragging pans, 0 shows it whole.</source>
        <translation>ネットワーク：オレンジのノードが参加中、黒い輪はシードです。ノードをクリックするとシードにしたり外したりできます。ホイールで拡大縮小、ドラッグで移動、0 で全体を表示します。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="55" />
        <source>neighbours a side (R)</source>
        <translation>片側の隣人 (R)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="57" />
        <location filename="../NetworkActions.cpp" line="84" />
        <source>mean degree (Z)</source>
        <translation>平均次数 (Z)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="59" />
        <source>degree (K)</source>
        <translation>次数 (K)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="61" />
        <source>ties a newcomer (M)</source>
        <translation>新しい人のつながり (M)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="75" />
        <source>ring</source>
        <translation>輪</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="75" />
        <source>small world</source>
        <translation>スモールワールド</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="75" />
        <source>random (Erdős–Rényi)</source>
        <translation>無作為（エルデシュ–レーニィ）</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="75" />
        <source>regular</source>
        <translation>正則</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="75" />
        <source>preferential attachment</source>
        <translation>優先的選択</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="76" />
        <source>Graph family</source>
        <translation>グラフの種類</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="77" />
        <source>How the ties are made: a ring of neighbours, the ring with ties rewired at random, ties at random, everyone with the same number of ties, or newcomers tying to the well tied.</source>
        <translation>つながりの作り方：隣人の輪、つながりを無作為につなぎ替えた輪、無作為なつながり、全員が同じ数のつながり、またはつながりの多い人に新しい人がつながる。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="79" />
        <source>&amp;Graph</source>
        <translation>グラフ(&amp;G)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="81" />
        <source>N&amp;odes</source>
        <translation>ノード数(&amp;O)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="83" />
        <source>How many people the network has (10 to 1,000,000; up to 2,000 are drawn).</source>
        <translation>ネットワークの人数（10 から 1,000,000。2,000 までは図に描きます）。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="86" />
        <location filename="../NetworkActions.cpp" line="596" />
        <source>rewired (P)</source>
        <translation>つなぎ替え (P)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="88" />
        <source>The share of the ring's ties moved to a node at random.</source>
        <translation>輪のつながりのうち、無作為なノードへ移す割合。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="94" />
        <source>a share at random (%)</source>
        <translation>無作為な割合 (%)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="94" />
        <source>the best tied</source>
        <translation>つながりの最も多い人</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="94" />
        <source>clicked nodes</source>
        <translation>クリックしたノード</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="95" />
        <source>Seeds</source>
        <translation>シード</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="96" />
        <source>The seeds take part from the start and never leave: a share of the nodes at random, the nodes with the most ties, or the nodes clicked in the picture.</source>
        <translation>シードは最初から参加し、決して離れません：無作為に選んだ割合のノード、つながりの最も多いノード、または図でクリックしたノード。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="98" />
        <source>See&amp;ds</source>
        <translation>シード(&amp;D)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="100" />
        <location filename="../NetworkActions.cpp" line="156" />
        <source>how many</source>
        <translation>人数</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="105" />
        <source>everyone at once</source>
        <translation>全員が同時に</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="105" />
        <source>one at a time</source>
        <translation>一人ずつ</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="106" />
        <source>Updates</source>
        <translation>更新</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="107" />
        <source>Everyone looks at the last step at once, or people look one at a time in a random order, each seeing the others' latest choices.</source>
        <translation>全員が直前のステップを同時に見るか、人々が無作為な順に一人ずつ見て、それぞれがほかの人の最新の選択を見ます。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="109" />
        <source>&amp;Updates</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="114" />
        <source>Network seed</source>
        <translation>ネットワークのシード</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="115" />
        <source>The seed of the graph, the thresholds and the random seeds: the same seed gives the same network as tolvane-cli cascade --seed.</source>
        <translation>グラフ、しきい値、無作為なシードの乱数シード。同じシードなら tolvane-cli cascade --seed と同じネットワークになります。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="117" />
        <location filename="../NetworkActions.cpp" line="164" />
        <source>New net&amp;work</source>
        <translation>新しいネットワーク(&amp;W)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="118" />
        <source>Draw another network from the same settings (a new seed).</source>
        <translation>同じ設定から別のネットワークを作ります（新しいシード）。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="156" />
        <source>share of the nodes (%)</source>
        <translation>ノードの割合 (%)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="322" />
        <source>%1 self-loops and %2 repeated ties dropped</source>
        <translation>自己ループ %1 本と重複した紐帯 %2 本を除きました</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="389" />
        <source>No network: %1.</source>
        <translation>ネットワークを作れません：%1。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="608" />
        <location filename="../NetworkActions.cpp" line="638" />
        <source>too few values of %1 for a strip</source>
        <translation>%1 の値が少なすぎて帯グラフを描けません</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="611" />
        <source>running networks over %1 …</source>
        <translation>%1 ごとにネットワークを実行しています…</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="612" />
        <source>Each value's networks are those the companion's scan makes at that value, in any grid; for example:</source>
        <translation>各値のネットワークは、どの格子でもその値でコンパニオンの走査が作るものと同じです。例：</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="652" />
        <source>not settled after %1 steps</source>
        <translation>%1 ステップ後も落ち着かない</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="653" />
        <source>enters a fixed point at step %1 (repeats from step %2)</source>
        <translation>ステップ %1 で不動点に入る（ステップ %2 から繰り返し）</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="654" />
        <source>enters a cycle of period %1 at step %2 (repeats from step %3)</source>
        <translation>ステップ %2 で周期 %1 のサイクルに入る（ステップ %3 から繰り返し）</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="655" />
        <source>a fixed point after %1 steps</source>
        <translation>%1 ステップ後に不動点</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="322" />
        <location filename="../FileActions.cpp" line="324" />
        <source>(line %1)</source>
        <translation>(%1 行目)</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="655" />
        <source>a fixed point after 1 step</source>
        <translation>1 ステップ後に不動点</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="652" />
        <source>not settled after 1 step</source>
        <translation>1 ステップ後も落ち着かない</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="656" />
        <source>a cycle of period %1</source>
        <translation>周期 %1 のサイクル</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="659" />
        <source>%1 nodes, %2 ties. Final %3 % (%4); the same people well mixed from %5 %: %6 %.</source>
        <translation>ノード %1、つながり %2。最終 %3 %（%4）。同じ人々がよく混ざっていれば %5 % から：%6 %。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="668" />
        <source> Theory: global cascades %1 (condition %2), expected final %3 %.</source>
        <translation> 理論：全体に広がるカスケードは%1（条件 %2）、予想される最終 %3 %。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="667" />
        <source> Theory for random graphs with these degrees: global cascades %1 (condition %2), expected final %3 %.</source>
        <translation> この次数のランダムグラフの理論：全体に広がるカスケードは%1（条件 %2）、予想される最終 %3 %。</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="669" />
        <source>possible</source>
        <translation>起こりうる</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="669" />
        <source>impossible</source>
        <translation>起こらない</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="164" />
        <source>Man&amp;y networks</source>
        <translation>多くのネットワーク(&amp;Y)</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="165" />
        <source>Make that many networks from the settings, with seeds from the shown seed on, and show where their runs end.</source>
        <translation>表示中のシードから始まるシードで、設定からその数のネットワークを作り、実行の終わる水準を示します。</translation>
    </message>
    <message>
        <location filename="../ExplorerWindow.cpp" line="167" />
        <source>Many networks</source>
        <translation>多くのネットワーク</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="500" />
        <source>Export the nodes' states</source>
        <translation>ノードの状態を書き出す</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="611" />
        <source>counting global cascades over %1 …</source>
        <translation>%1 ごとに全体に広がるカスケードを数えています…</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="458" />
        <source>Making a network of %1 nodes …</source>
        <translation>ノード %1 のネットワークを作っています…</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="482" />
        <source>No network: not enough memory for %1 nodes.</source>
        <translation>ネットワークを作れません：ノード %1 にはメモリが足りません。</translation>
    </message>
    <message>
        <location filename="../FileActions.cpp" line="346" />
        <source>Open a data file or a graph</source>
        <translation>データファイルまたはグラフを開く</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="164" />
        <source>New draw</source>
        <translation>引き直す</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="276" />
        <location filename="../NetworkActions.cpp" line="277" />
        <source>Reading the graph %1 …</source>
        <translation>グラフ %1 を読んでいます…</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="588" />
        <source>a file's graph has no number to move</source>
        <translation>ファイルのグラフには動かす数値がありません</translation>
    </message>
    <message>
        <location filename="../NetworkActions.cpp" line="511" />
        <source>theory's final level: %1 %</source>
        <translation>理論の最終水準：%1 %</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::HistogramView</name>
    <message>
        <location filename="../ChartViews.cpp" line="70" />
        <source>Thresholds</source>
        <translation>しきい値</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="70" />
        <source>threshold (%)</source>
        <translation>しきい値 (%)</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="70" />
        <source>members (%)</source>
        <translation>人数 (%)</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="72" />
        <source>entries</source>
        <translation>参加</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="72" />
        <source>exits</source>
        <translation>離脱</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::NetworkView</name>
    <message>
        <location filename="../NetworkView.cpp" line="144" />
        <source>%1 nodes: too many to draw one by one (at most %2). The share taking part over time and the thresholds stay.</source>
        <translation>ノード %1：一つずつ描くには多すぎます（最大 %2）。参加する割合の推移としきい値は表示します。</translation>
    </message>
    <message>
        <location filename="../NetworkView.cpp" line="150" />
        <source>Laying out the network …</source>
        <translation>ネットワークを配置しています…</translation>
    </message>
    <message>
        <location filename="../NetworkView.cpp" line="234" />
        <source>taking part</source>
        <translation>参加</translation>
    </message>
    <message>
        <location filename="../NetworkView.cpp" line="235" />
        <source>not</source>
        <translation>不参加</translation>
    </message>
    <message>
        <location filename="../NetworkView.cpp" line="236" />
        <source>seed</source>
        <translation>シード</translation>
    </message>
    <message>
        <location filename="../NetworkView.cpp" line="239" />
        <source>node %1: %2 ties</source>
        <translation>ノード %1：つながり %2</translation>
    </message>
    <message>
        <location filename="../NetworkView.cpp" line="241" />
        <source>zoomed in (0: the whole network)</source>
        <translation>拡大中（0：ネットワーク全体）</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::SeriesView</name>
    <message>
        <location filename="../ChartViews.cpp" line="132" />
        <source>Runs</source>
        <translation>実行</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="132" />
        <source>step</source>
        <translation>ステップ</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="132" />
        <source>taking part (%)</source>
        <translation>参加 (%)</translation>
    </message>
</context>
<context>
    <name>tolvane::explorer::StripView</name>
    <message>
        <location filename="../ChartViews.cpp" line="191" />
        <source>Global cascades: %1 networks a value</source>
        <translation>全体に広がるカスケード：各値 %1 ネットワーク</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="191" />
        <source>Where the runs end: %1 networks a value</source>
        <translation>実行の終わる水準：各値 %1 ネットワーク</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="193" />
        <source> (a small graph: a cascade may be a handful of nodes)</source>
        <translation>（小さなグラフ：カスケードは数ノードのこともあります）</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="195" />
        <source>final level (%)</source>
        <translation>最終水準 (%)</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="198" />
        <source>global: beyond the seeds, ≥ 1 % of the others</source>
        <translation>全体：シードを越えてほかの 1 % 以上</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="200" />
        <source>median</source>
        <translation>中央値</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="200" />
        <source>middle half</source>
        <translation>中央の半分</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="209" />
        <source>Where runs from nobody settle</source>
        <translation>誰もいない状態からの実行が落ち着く水準</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="209" />
        <source>level (%)</source>
        <translation>水準 (%)</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="212" />
        <source>settled levels</source>
        <translation>落ち着く水準</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="201" />
        <location filename="../ChartViews.cpp" line="213" />
        <source>now</source>
        <translation>現在</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="195" />
        <source>networks (%)</source>
        <translation>ネットワーク (%)</translation>
    </message>
    <message>
        <location filename="../ChartViews.cpp" line="203" />
        <source>theory: possible</source>
        <translation>理論：起こりうる</translation>
    </message>
</context>
</TS>