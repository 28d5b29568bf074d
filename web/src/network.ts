// The network picture: nodes placed round a circle (rings and small
// worlds, where a tie's length shows how far round it reaches) or by a
// force layout (random graphs, files), coloured by their state at the step
// shown; a click on a node hands it to the page.

import { forceLink, forceManyBody, forceSimulation, forceX, forceY, SimulationNodeDatum } from 'd3-force';
import { t } from './words';

export interface Picture {
    nodes: number;
    ties: number[];   // pairs of node ids
    held: number[];
    changes: number[][];  // the nodes that changed at each step, step 0 first
    names?: string[];
}

const colours = { taking: '#e87814', resting: '#c8d4e4', seed: '#b00020', tie: 'rgba(80, 90, 110, 0.35)', text: '#222' };

export class NetworkView {
    private positions: Array<{ x: number; y: number }> = [];
    private picture?: Picture;
    private key = '';
    private step = 0;
    private layoutRunning?: { stop(): void };

    constructor(private readonly canvas: HTMLCanvasElement, onClick: (node: number) => void) {
        canvas.addEventListener('click', (event) => {
            const node = this.nodeAt(event.offsetX, event.offsetY);
            if (node !== undefined)
                onClick(node);
        });
    }

    // A new picture; the layout is kept while the ties are the same.
    show(picture: Picture, circle: boolean, step: number): void {
        const key = `${circle}:${picture.nodes}:${picture.ties.join(',')}`;
        this.picture = picture;
        this.step = step;
        if (key !== this.key) {
            this.key = key;
            this.layoutRunning?.stop();
            if (circle) {
                this.positions = Array.from({ length: picture.nodes }, (_, i) => {
                    const angle = (2 * Math.PI * i) / picture.nodes - Math.PI / 2;
                    return { x: Math.cos(angle), y: Math.sin(angle) };
                });
            } else {
                this.layout(picture);
            }
        }
        this.draw();
    }

    showStep(step: number): void {
        this.step = step;
        this.draw();
    }

    // A force layout, drawn as it settles, never holding the page.
    private layout(picture: Picture): void {
        const nodes: SimulationNodeDatum[] = Array.from({ length: picture.nodes }, (_, i) => ({
            x: Math.cos(i * 2.399963) * Math.sqrt(i + 1) * 10, y: Math.sin(i * 2.399963) * Math.sqrt(i + 1) * 10,
        }));
        const links = [];
        for (let i = 0; i < picture.ties.length; i += 2)
            links.push({ source: picture.ties[i], target: picture.ties[i + 1] });
        const simulation = forceSimulation(nodes)
            .force('charge', forceManyBody().strength(-30).distanceMax(300))
            .force('link', forceLink(links).distance(20).strength(0.6))
            .force('x', forceX(0).strength(0.05))
            .force('y', forceY(0).strength(0.05))
            .alphaDecay(0.03)
            .on('tick', () => {
                this.positions = normalised(nodes);
                this.draw();
            });
        this.positions = normalised(nodes);
        this.layoutRunning = simulation;
    }

    private frame(target: HTMLCanvasElement = this.canvas) {
        const box = target.getBoundingClientRect();
        const margin = 14;
        const size = Math.min(box.width, box.height) / 2 - margin;
        return { box, cx: box.width / 2, cy: box.height / 2, size, radius: Math.max(1.5, Math.min(6, (2.2 * size) / Math.sqrt(Math.max(1, this.positions.length)) / 2.5)) };
    }

    private nodeAt(x: number, y: number): number | undefined {
        const f = this.frame();
        let best: number | undefined, bestDistance = Math.max(8, f.radius * 2) ** 2;
        this.positions.forEach((p, i) => {
            const d = (f.cx + p.x * f.size - x) ** 2 + (f.cy + p.y * f.size - y) ** 2;
            if (d <= bestDistance) {
                best = i;
                bestDistance = d;
            }
        });
        return best;
    }

    // Which nodes take part at the step shown: the changes applied in turn.
    private states(): Uint8Array {
        const picture = this.picture!;
        const taking = new Uint8Array(picture.nodes);
        for (let s = 0; s <= Math.min(this.step, picture.changes.length - 1); ++s)
            for (const node of picture.changes[s])
                taking[node] ^= 1;
        return taking;
    }

    // Draws on the view's canvas, or on `target` (a picture to download).
    draw(target: HTMLCanvasElement = this.canvas): void {
        const picture = this.picture;
        if (!picture)
            return;
        const ratio = window.devicePixelRatio || 1;
        const f = this.frame(target);
        target.width = Math.max(1, Math.round(f.box.width * ratio));
        target.height = Math.max(1, Math.round(f.box.height * ratio));
        const c = target.getContext('2d')!;
        c.setTransform(ratio, 0, 0, ratio, 0, 0);
        c.clearRect(0, 0, f.box.width, f.box.height);
        const at = (i: number) => this.positions[i] ?? { x: 0, y: 0 };
        c.strokeStyle = colours.tie;
        c.lineWidth = 0.7;
        c.beginPath();
        for (let i = 0; i < picture.ties.length; i += 2) {
            const a = at(picture.ties[i]), b = at(picture.ties[i + 1]);
            c.moveTo(f.cx + a.x * f.size, f.cy + a.y * f.size);
            c.lineTo(f.cx + b.x * f.size, f.cy + b.y * f.size);
        }
        c.stroke();
        const taking = this.states();
        const held = new Set(picture.held);
        for (let i = 0; i < picture.nodes; ++i) {
            const p = at(i);
            c.fillStyle = taking[i] ? colours.taking : colours.resting;
            c.beginPath();
            c.arc(f.cx + p.x * f.size, f.cy + p.y * f.size, f.radius, 0, 2 * Math.PI);
            c.fill();
            if (held.has(i)) {
                c.strokeStyle = colours.seed;
                c.lineWidth = 2;
                c.stroke();
            }
        }
        // The key.
        c.font = '12px sans-serif';
        c.textAlign = 'left';
        let x = 8;
        for (const [name, colour] of [[t('taking part'), colours.taking], [t('not'), colours.resting], [t('seed'), colours.seed]]) {
            c.fillStyle = colour;
            c.beginPath();
            c.arc(x + 5, 12, 5, 0, 2 * Math.PI);
            c.fill();
            c.fillStyle = colours.text;
            c.fillText(name, x + 13, 16);
            x += 13 + c.measureText(name).width + 12;
        }
    }
}

// Positions fitted into −1 … 1 keeping the picture's proportions.
function normalised(nodes: SimulationNodeDatum[]): Array<{ x: number; y: number }> {
    let low = Infinity, high = -Infinity;
    for (const node of nodes) {
        low = Math.min(low, node.x ?? 0, node.y ?? 0);
        high = Math.max(high, node.x ?? 0, node.y ?? 0);
    }
    const middleX = nodes.reduce((sum, node) => sum + (node.x ?? 0), 0) / Math.max(1, nodes.length);
    const middleY = nodes.reduce((sum, node) => sum + (node.y ?? 0), 0) / Math.max(1, nodes.length);
    const half = Math.max(1e-9, ...nodes.map((node) => Math.max(Math.abs((node.x ?? 0) - middleX), Math.abs((node.y ?? 0) - middleY))));
    return nodes.map((node) => ({ x: ((node.x ?? 0) - middleX) / half, y: ((node.y ?? 0) - middleY) / half }));
}
