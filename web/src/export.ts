// The page's downloads: the charts as a PNG or an SVG picture, laid out as
// they stand on the screen, and the runs as CSV. The SVG is drawn by the
// same chart code as the screen, into a context that writes SVG elements
// instead of pixels.

// What draws one chart, kept for every chart the page draws so that the
// SVG can draw it again.
type Painter = (canvas: HTMLCanvasElement) => void;
const painters = new Map<string, Painter>();

// Draws a chart on its canvas and keeps how, for the pictures.
export function paint(canvas: HTMLCanvasElement, painter: Painter): void {
    painters.set(canvas.id, painter);
    painter(canvas);
}

// Keeps how a chart that draws itself (the network's picture) is drawn.
export function keep(id: string, painter: Painter): void {
    painters.set(id, painter);
}

// The charts shown now: visible canvases in the charts' box, and where
// each stands in it.
function shownCharts(box: HTMLElement): Array<{ canvas: HTMLCanvasElement; x: number; y: number; width: number; height: number }> {
    const origin = box.getBoundingClientRect();
    return Array.from(box.querySelectorAll('canvas'))
        .filter((canvas) => canvas.offsetParent !== null && canvas.width > 1)
        .map((canvas) => {
            const r = canvas.getBoundingClientRect();
            return { canvas, x: r.left - origin.left, y: r.top - origin.top, width: r.width, height: r.height };
        });
}

function save(blob: Blob, name: string): void {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

export function chartsPng(box: HTMLElement, name: string): void {
    const ratio = window.devicePixelRatio || 1;
    const charts = shownCharts(box);
    const width = Math.max(1, ...charts.map((chart) => chart.x + chart.width));
    const height = Math.max(1, ...charts.map((chart) => chart.y + chart.height));
    const picture = document.createElement('canvas');
    picture.width = Math.round(width * ratio);
    picture.height = Math.round(height * ratio);
    const c = picture.getContext('2d')!;
    c.fillStyle = '#fff';
    c.fillRect(0, 0, picture.width, picture.height);
    for (const chart of charts)
        c.drawImage(chart.canvas, Math.round(chart.x * ratio), Math.round(chart.y * ratio));
    picture.toBlob((blob) => {
        if (blob)
            save(blob, name);
    }, 'image/png');
}

// The faces named for an SVG's texts: most systems have one of them; the
// Japanese ones for the Japanese texts; the generic last.
const svgFaces = "DejaVu Sans, Verdana, Arial, Helvetica, IPAGothic, 'Noto Sans CJK JP', 'Hiragino Sans', Meiryo, sans-serif";

function escaped(text: string): string {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// The part of CanvasRenderingContext2D the charts use, writing SVG.
class SvgContext {
    fillStyle = '#000';
    strokeStyle = '#000';
    lineWidth = 1;
    font = '10px sans-serif';
    textAlign: CanvasTextAlign = 'start';
    readonly parts: string[] = [];
    private path = '';
    private dash: number[] = [];
    private matrix = [1, 0, 0, 1, 0, 0];
    private clipId = 0;
    private clips = 0;
    private readonly saved: Array<{ matrix: number[]; fillStyle: string; strokeStyle: string; lineWidth: number; font: string; textAlign: CanvasTextAlign; dash: number[]; clips: number }> = [];
    private readonly measure = document.createElement('canvas').getContext('2d')!;

    constructor(private readonly prefix: string) {}

    private transform(): string {
        const [a, b, c, d, e, f] = this.matrix;
        return a === 1 && b === 0 && c === 0 && d === 1 && e === 0 && f === 0 ? '' : ` transform="matrix(${a} ${b} ${c} ${d} ${e} ${f})"`;
    }

    private point(x: number, y: number): string {
        return `${+x.toFixed(2)} ${+y.toFixed(2)}`;
    }

    setTransform(): void {
        // The screen's pixel ratio: an SVG is drawn at one unit a CSS pixel.
        this.matrix = [1, 0, 0, 1, 0, 0];
    }

    translate(x: number, y: number): void {
        const [a, b, c, d, e, f] = this.matrix;
        this.matrix = [a, b, c, d, e + a * x + c * y, f + b * x + d * y];
    }

    rotate(angle: number): void {
        const [a, b, c, d, e, f] = this.matrix;
        const cos = Math.cos(angle), sin = Math.sin(angle);
        this.matrix = [a * cos + c * sin, b * cos + d * sin, c * cos - a * sin, d * cos - b * sin, e, f];
    }

    save(): void {
        this.saved.push({ matrix: [...this.matrix], fillStyle: this.fillStyle, strokeStyle: this.strokeStyle, lineWidth: this.lineWidth, font: this.font,
            textAlign: this.textAlign, dash: [...this.dash], clips: this.clips });
    }

    restore(): void {
        const state = this.saved.pop();
        if (!state)
            return;
        for (; this.clips > state.clips; --this.clips)
            this.parts.push('</g>');
        ({ matrix: this.matrix, fillStyle: this.fillStyle, strokeStyle: this.strokeStyle, lineWidth: this.lineWidth, font: this.font, textAlign: this.textAlign,
            dash: this.dash } = state);
    }

    clearRect(): void {
        // Every chart starts on an empty box.
    }

    setLineDash(dash: number[]): void {
        this.dash = [...dash];
    }

    beginPath(): void {
        this.path = '';
    }

    moveTo(x: number, y: number): void {
        this.path += `M${this.point(x, y)}`;
    }

    lineTo(x: number, y: number): void {
        this.path += `L${this.point(x, y)}`;
    }

    rect(x: number, y: number, width: number, height: number): void {
        this.path += `M${this.point(x, y)}h${+width.toFixed(2)}v${+height.toFixed(2)}h${-width.toFixed(2)}Z`;
    }

    arc(x: number, y: number, radius: number, from: number, to: number): void {
        if (Math.abs(to - from) >= 2 * Math.PI - 1e-9) {
            // A whole circle as two half arcs.
            this.path += `M${this.point(x + radius, y)}A${radius} ${radius} 0 1 1 ${this.point(x - radius, y)}A${radius} ${radius} 0 1 1 ${this.point(x + radius, y)}Z`;
            return;
        }
        const start = this.point(x + radius * Math.cos(from), y + radius * Math.sin(from));
        const end = this.point(x + radius * Math.cos(to), y + radius * Math.sin(to));
        this.path += `${this.path ? 'L' : 'M'}${start}A${radius} ${radius} 0 ${to - from > Math.PI ? 1 : 0} 1 ${end}`;
    }

    private strokeAttributes(): string {
        return ` fill="none" stroke="${escaped(this.strokeStyle)}" stroke-width="${this.lineWidth}"${this.dash.length ? ` stroke-dasharray="${this.dash.join(' ')}"` : ''}`;
    }

    stroke(): void {
        if (this.path)
            this.parts.push(`<path d="${this.path}"${this.strokeAttributes()}${this.transform()}/>`);
    }

    fill(): void {
        if (this.path)
            this.parts.push(`<path d="${this.path}" fill="${escaped(this.fillStyle)}"${this.transform()}/>`);
    }

    clip(): void {
        const id = `${this.prefix}-clip${++this.clipId}`;
        this.parts.push(`<clipPath id="${id}"><path d="${this.path}"${this.transform()}/></clipPath><g clip-path="url(#${id})">`);
        ++this.clips;
    }

    fillRect(x: number, y: number, width: number, height: number): void {
        this.parts.push(`<rect x="${+x.toFixed(2)}" y="${+y.toFixed(2)}" width="${+width.toFixed(2)}" height="${+height.toFixed(2)}" fill="${escaped(this.fillStyle)}"${this.transform()}/>`);
    }

    strokeRect(x: number, y: number, width: number, height: number): void {
        this.parts.push(`<rect x="${+x.toFixed(2)}" y="${+y.toFixed(2)}" width="${+width.toFixed(2)}" height="${+height.toFixed(2)}"${this.strokeAttributes()}${this.transform()}/>`);
    }

    measureText(text: string): TextMetrics {
        this.measure.font = this.font;
        return this.measure.measureText(text);
    }

    fillText(text: string, x: number, y: number, maxWidth?: number): void {
        const size = /(\d+(?:\.\d+)?)px/.exec(this.font)?.[1] ?? '10';
        const bold = /\bbold\b/.test(this.font) ? ' font-weight="bold"' : '';
        const anchor = this.textAlign === 'center' ? 'middle' : this.textAlign === 'right' || this.textAlign === 'end' ? 'end' : 'start';
        // A text narrowed to fit, as the canvas narrows it.
        const width = this.measureText(text).width;
        const fit = maxWidth !== undefined && width > maxWidth ? ` textLength="${+maxWidth.toFixed(2)}" lengthAdjust="spacingAndGlyphs"` : '';
        this.parts.push(`<text x="${+x.toFixed(2)}" y="${+y.toFixed(2)}" font-size="${size}" font-family="${svgFaces}"${bold} text-anchor="${anchor}" fill="${escaped(this.fillStyle)}"${fit}${this.transform()}>${escaped(text)}</text>`);
    }
}

export function chartsSvg(box: HTMLElement, name: string, title: string): void {
    const charts = shownCharts(box).filter((chart) => painters.has(chart.canvas.id));
    const width = Math.ceil(Math.max(1, ...charts.map((chart) => chart.x + chart.width)));
    const height = Math.ceil(Math.max(1, ...charts.map((chart) => chart.y + chart.height)));
    const parts = [`<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">`, `<title>${escaped(title)}</title>`,
        `<rect width="${width}" height="${height}" fill="#fff"/>`];
    for (const chart of charts) {
        const context = new SvgContext(chart.canvas.id);
        const stand = {
            id: chart.canvas.id,
            width: chart.canvas.width,
            height: chart.canvas.height,
            getBoundingClientRect: () => ({ left: 0, top: 0, x: 0, y: 0, width: chart.width, height: chart.height, right: chart.width, bottom: chart.height }),
            getContext: () => context,
            setAttribute: () => undefined,
        } as unknown as HTMLCanvasElement;
        painters.get(chart.canvas.id)!(stand);
        parts.push(`<g transform="translate(${+chart.x.toFixed(2)} ${+chart.y.toFixed(2)})"><rect width="${+chart.width.toFixed(2)}" height="${+chart.height.toFixed(2)}" fill="#fff" stroke="#ddd"/>`,
            ...context.parts, '</g>');
    }
    parts.push('</svg>');
    save(new Blob([parts.join('\n')], { type: 'image/svg+xml' }), name);
}

// The runs as the desktop explorer writes them: a run a block, the run
// played last.
export function runsCsv(runs: number[][], name: string): void {
    const lines = ['run,seed,step,level'];
    runs.forEach((levels, r) => levels.forEach((level, step) => lines.push(`${r + 1},,${step},${level}`)));
    save(new Blob([lines.join('\n') + '\n'], { type: 'text/csv' }), name);
}
