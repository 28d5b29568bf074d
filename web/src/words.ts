// The interface's words. English is the source text; Japanese comes from
// the desktop explorer's translations (built in as JAPANESE_WORDS), and for
// the few words only the page has, from the table below.

declare const JAPANESE_WORDS: Record<string, string>;

const pageOnly: Record<string, string> = {
    'Open a data file': 'データファイルを開く',
    'or drop it here': 'またはここにドロップ',
    'Language': '言語',
    'Population from': '母集団の元',
    'a plan': '計画',
    'a data file': 'データファイル',
    'Cycles': 'サイクル',
    'critical mass %1 %': '臨界質量 %1 %',
    'no critical mass': '臨界質量なし',
    'tipping boundaries: %1': '転換点：%1',
    'final level %1 %': '最終水準 %1 %',
    'Loading the model …': 'モデルを読み込んでいます…',
    'members %1': '人数 %1',
    'Strip over': '帯グラフの横軸',
    'a graph file': 'グラフファイル',
    'Open a graph file': 'グラフファイルを開く',
    'Click a node to make it a seed.': 'ノードをクリックするとシードになります。',
    'Pictures show networks of at most 2,000 nodes.': '図に描けるのは 2,000 ノードまでのネットワークです。',
    'At most 200,000 nodes here.': 'ここでは 200,000 ノードまでです。',
    'theory: impossible': '理論：起こらない',
    '%1 ties': 'つながり %1',
    'The same run from the companion:': 'コンパニオンで同じ実行：',
    'Step': 'ステップ',
    'A whole number from 1 to 1,000,000.': '1 から 1,000,000 までの整数。',
    'A number, please.': '数値を入力してください。',
    'A whole number from 0 to 1,000,000.': '0 から 1,000,000 までの整数。',
    'A share above 0 and at most 1.': '0 より大きく 1 以下の割合。',
    'Number of networks': 'ネットワークの数',
    'Charts as PNG': 'グラフを PNG で',
    'Charts as SVG': 'グラフを SVG で',
    'Runs as CSV': '実行を CSV で',
    'Downloads': 'ダウンロード',
    'crowds': '群衆の数',
    'networks': 'ネットワークの数',
    'Cancelled.': '取り消しました。',
    'Runs: Space plays, the arrows step': '実行：スペースで再生、矢印キーで一歩ずつ',
    'Step back': '一歩戻る',
    'Step forward': '一歩進む',
    'Node to seed': 'シードにするノード',
    'Seed or unseed': 'シードにする／外す',
    'No node %1 here: the nodes are 0 to %2.': 'ノード %1 はありません：ノードは 0 から %2 までです。',
    'running %1 networks …': '%1 個のネットワークを実行しています…',
    'A whole number from 1 to 100,000.': '1 から 100,000 までの整数。',
    'The model failed: %1': 'モデルが失敗しました：%1',
    '%1 is larger than the page takes (%2 MB); the desktop explorer and tolvane-cli read it.': '%1 はこのページで扱える大きさ (%2 MB) を超えています。デスクトップ版エクスプローラーと tolvane-cli なら読めます。',
    'A level from 0 to 100.': '0 から 100 までの水準。',
    'A whole number of steps from 0 to 100,000, or empty: until settled.': '0 から 100,000 までのステップ数。空欄なら落ち着くまで。',
};

let japanese = false;

export function setJapanese(on: boolean): void {
    japanese = on;
}

export function isJapanese(): boolean {
    return japanese;
}

// `source` in the interface's language, %1, %2 … replaced by `args`.
export function t(source: string, ...args: Array<string | number>): string {
    const text = japanese ? JAPANESE_WORDS[source] ?? pageOnly[source] ?? source : source;
    return text.replace(/%(\d)/g, (_, n: string) => String(args[Number(n) - 1] ?? ''));
}
